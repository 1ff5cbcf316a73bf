/*
 * Checks the two functions that turn floats into level file text and back. Tables fix the exact
 * text levelFloatText writes and the forms parseLevelFloat takes or refuses, the reader accepting
 * more forms than the writer produces. Two further tests send random and boundary values through
 * both functions and compare the result with sameFloat, which heeds the sign of zero but not the
 * bits of a NaN.
 */
#include "game/levels/level_float_text.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include <gtest/gtest.h>

namespace game {
namespace {

using Limits = std::numeric_limits<float>;

// Same float down to the sign of zero; any NaN matches any NaN.
::testing::AssertionResult sameFloat(float expected, float actual) {
  if (std::isnan(expected) ? std::isnan(actual)
                           : std::bit_cast<std::uint32_t>(expected) == std::bit_cast<std::uint32_t>(actual))
    return ::testing::AssertionSuccess();
  // Hexadecimal shows a float exactly, where the default six digits could print two neighbours
  // alike.
  return ::testing::AssertionFailure() << std::hexfloat << "expected " << expected << ", got " << actual;
}

struct TextCase {
  float value;
  const char* text;
};

TEST(LevelFloatText, WritesShortestTextInRoundTripLayout) {
  // The digits are the fewest that still read back as the same float, so a third becomes
  // 0.33333334. On the small side 0.0001 stays plain and the value just below turns into
  // 9.999999E-05. On the large side size alone does not decide: 1e7 becomes 1E+07 while 12345678
  // is written out. Zero keeps its sign and NaN drops it.
  const TextCase cases[] = {
      {12.5f, "12.5"},
      {-3.0f, "-3"},
      {0.1f, "0.1"},
      {1e-5f, "1E-05"},
      {3.4e38f, "3.4E+38"},
      {Limits::infinity(), "INF"},
      {-Limits::infinity(), "-INF"},
      {Limits::quiet_NaN(), "NaN"},
      {-Limits::quiet_NaN(), "NaN"},
      {0.0f, "0"},
      {-0.0f, "-0"},
      {1.0f, "1"},
      {100.0f, "100"},
      {-60.0f, "-60"},
      {123.456f, "123.456"},
      {1.0f / 3.0f, "0.33333334"},
      {0.0001f, "0.0001"},
      {0.00015f, "0.00015"},
      {-0.00012345678f, "-0.00012345678"},
      {0.00009999999f, "9.999999E-05"},
      {1e6f, "1000000"},
      {1234567.0f, "1234567"},
      {9999999.0f, "9999999"},
      {1e7f, "1E+07"},
      {12345678.0f, "12345678"},
      {16777216.0f, "16777216"},
      {1e8f, "1E+08"},
      {123456789.0f, "1.2345679E+08"},
      {-2.5e12f, "-2.5E+12"},
      {Limits::max(), "3.4028235E+38"},
      {Limits::lowest(), "-3.4028235E+38"},
      {Limits::min(), "1.1754944E-38"},
      {Limits::denorm_min(), "1E-45"},
      {-Limits::denorm_min(), "-1E-45"},
      {359.99997f, "359.99997"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(levelFloatText(c.value), c.text) << std::hexfloat << c.value;
}

TEST(LevelFloatText, ReadsNumberTextInEveryAcceptedForm) {
  // Space around the number, a leading plus, a missing digit on one side of the point and either
  // case of the exponent letter are accepted. The long 0.1 is the exact decimal value of that
  // float, so extra digits must not spoil the rounding.
  const TextCase cases[] = {
      {12.5f, "12.5"},
      {12.5f, "  12.5\t\r\n"},
      {-3.0f, "-3"},
      {4.0f, "+4"},
      {0.5f, ".5"},
      {5.0f, "5."},
      {-0.25f, "-.25"},
      {1e5f, "1e5"},
      {1e5f, "1E+05"},
      {1e-5f, "1E-05"},
      {1e-5f, "0.00001"},
      {3.4e38f, "3.4E+38"},
      {Limits::max(), "3.4028235E+38"},
      {Limits::denorm_min(), "1E-45"},
      {0.0f, "0"},
      {-0.0f, "-0"},
      {-0.0f, "-0.0e10"},
      {0.1f, "0.100000001490116119384765625"},
      {Limits::infinity(), "INF"},
      {-Limits::infinity(), "-INF"},
      {Limits::infinity(), "+INF"},
      {Limits::infinity(), "Infinity"},
      {-Limits::infinity(), "-Infinity"},
      {Limits::infinity(), "inf"},
      {Limits::quiet_NaN(), "NaN"},
      {Limits::quiet_NaN(), "nan"},
      {Limits::quiet_NaN(), "-NaN"},
  };
  for (const TextCase& c : cases) {
    const std::optional<float> read = parseLevelFloat(c.text);
    ASSERT_TRUE(read.has_value()) << '"' << c.text << '"';
    EXPECT_TRUE(sameFloat(c.value, *read)) << '"' << c.text << '"';
  }
}

TEST(LevelFloatText, RefusesTextThatIsNotAFloat) {
  // Overflow is refused instead of becoming infinity, and 1e-50 instead of rounding to zero. A
  // suffix such as the f in 12.5f fails because the whole text must be a number.
  const char* const cases[] = {
      "",  "   ", "abc",  "1,5",   "1.2.3",  "--1",  "+-1",     "- 1",   "1 2",  "1e",    "e5",
      ".", "+",   "0x10", "1_000", "nan(1)", "INFx", "infinit", "12.5f", "1e39", "-1e39", "1e-50",
  };
  for (const char* text : cases) EXPECT_FALSE(parseLevelFloat(text).has_value()) << '"' << text << '"';
}

// Every finite float, both zeros and both infinities come back bit for bit; NaN stays NaN.
TEST(LevelFloatText, RandomBitPatternsSurviveWriteAndRead) {
  // The fixed seed repeats the same million patterns, so a failure can be reproduced.
  std::mt19937 random(20240611);
  std::uniform_int_distribution<std::uint32_t> bits;
  for (int i = 0; i < 1'000'000; ++i) {
    const float value = std::bit_cast<float>(bits(random));
    const std::string text = levelFloatText(value);
    const std::optional<float> read = parseLevelFloat(text);
    ASSERT_TRUE(read.has_value()) << text;
    ASSERT_TRUE(sameFloat(value, *read)) << text;
  }
}

// The hard places: powers of ten and two, where the layout switches and where digits carry,
// with the floats on either side of each.
TEST(LevelFloatText, BoundaryValuesSurviveWriteAndRead) {
  std::vector<float> values{0.0f,          -0.0f,         Limits::infinity(),   -Limits::infinity(),
                            Limits::max(), Limits::min(), Limits::denorm_min(), Limits::epsilon()};
  for (int e = -45; e <= 38; ++e) values.push_back(std::pow(10.0f, static_cast<float>(e)));
  // These exponents run from the smallest denormal, 2 to the power -149, to the largest power of
  // two a float can hold.
  for (int e = -149; e <= 127; ++e) values.push_back(std::ldexp(1.0f, e));
  // Iterates over a copy, because push_back may move the storage of values and invalidate the
  // loop's iterators.
  for (const float base : std::vector<float>(values)) {
    values.push_back(std::nextafter(base, 0.0f));
    values.push_back(std::nextafter(base, Limits::infinity()));
  }
  for (const float value : values) {
    // Both signs are tried, though the list holds mostly positive values.
    for (const float signed_value : {value, -value}) {
      const std::string text = levelFloatText(signed_value);
      const std::optional<float> read = parseLevelFloat(text);
      ASSERT_TRUE(read.has_value()) << text;
      EXPECT_TRUE(sameFloat(signed_value, *read)) << text;
    }
  }
}

}  // namespace
}  // namespace game
