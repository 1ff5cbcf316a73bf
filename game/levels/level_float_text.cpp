#include "game/levels/level_float_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace game {

namespace {

// Fixed notation is kept while the integer part has at most this many digits (or as many as the
// shortest form has significant digits, when that is more).
constexpr int kFixedIntegerDigits = 7;
// ...and while the value is at least 1E-04 in magnitude.
constexpr int kLowestFixedScale = -3;

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool equalsIgnoringCase(std::string_view text, std::string_view word) {
  return std::ranges::equal(text, word,
                            [](char a, char b) { return (a >= 'A' && a <= 'Z' ? char(a - 'A' + 'a') : a) == b; });
}

}  // namespace

std::string levelFloatText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return std::signbit(value) ? "-0" : "0";

  // to_chars gives the shortest round-trip digits; scientific form makes them easy to pick out.
  std::array<char, 32> sci{};
  const auto sciEnd =
      std::to_chars(sci.data(), sci.data() + sci.size(), std::fabs(value), std::chars_format::scientific).ptr;
  const std::string_view s(sci.data(), static_cast<std::size_t>(sciEnd - sci.data()));
  const auto e = s.find('e');

  std::array<char, 12> digitBuffer{};
  std::size_t digitCount = 0;
  for (char c : s.substr(0, e))
    if (c != '.') digitBuffer[digitCount++] = c;
  const std::string_view digits(digitBuffer.data(), digitCount);

  int exponent = 0;
  std::from_chars(s.data() + e + 2, s.data() + s.size(), exponent);
  if (s[e + 1] == '-') exponent = -exponent;

  const int count = static_cast<int>(digitCount);
  const int scale = exponent + 1;  // digits before the decimal point
  std::string out;
  if (value < 0) out += '-';

  if (scale > std::max(count, kFixedIntegerDigits) || scale < kLowestFixedScale) {
    out += digits[0];
    if (count > 1) {
      out += '.';
      out += digits.substr(1);
    }
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) out += '0';
    std::array<char, 4> exp{};
    out.append(exp.data(), std::to_chars(exp.data(), exp.data() + exp.size(), magnitude).ptr);
  } else if (scale <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-scale), '0');
    out += digits;
  } else if (scale >= count) {
    out += digits;
    out.append(static_cast<std::size_t>(scale - count), '0');
  } else {
    out += digits.substr(0, static_cast<std::size_t>(scale));
    out += '.';
    out += digits.substr(static_cast<std::size_t>(scale));
  }
  return out;
}

std::optional<float> parseLevelFloat(std::string_view text) {
  while (!text.empty() && isXmlSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isXmlSpace(text.back())) text.remove_suffix(1);

  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;

  float value = 0;
  const bool numeral = (text.front() >= '0' && text.front() <= '9') || text.front() == '.';
  if (!numeral) {
    if (equalsIgnoringCase(text, "inf") || equalsIgnoringCase(text, "infinity"))
      value = std::numeric_limits<float>::infinity();
    else if (equalsIgnoringCase(text, "nan"))
      value = std::numeric_limits<float>::quiet_NaN();
    else
      return std::nullopt;
    return negative ? -value : value;
  }

  const char* const end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
  // A magnitude beyond float range is refused like any other bad number: no level means it.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace game
