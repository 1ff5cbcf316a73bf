#include <gtest/gtest.h>

#include <string>

#include "play_helpers.h"
#include "soak_rules.h"

// A few random touch plays of every shipped level; bench/soak plays many more.

namespace e2e {
namespace {

struct SoakCase {
  int level;
  std::uint32_t seed;
};

void PrintTo(const SoakCase& c, std::ostream* os) { *os << "level " << c.level << " seed " << c.seed; }

class Soak : public ::testing::TestWithParam<SoakCase> {};

TEST_P(Soak, EveryAttemptEndsInAResultPanelAtFullSpeed) {
  const SoakCase& c = GetParam();
  RunFolder f;
  setLevel(f, c.level);
  const auto script = f.write("s.txt", soak::touchScript(c.seed));
  const auto o =
      run(KORVALEN_GAME, soak::gameArguments(f.data().string(), script.string(), f.path("t.jsonl").string(), c.seed),
          f.path("out.txt"));
  ASSERT_EQ(o.exitCode, 0) << o.output;
  const auto events = readTrace(f.path("t.jsonl"));
  const soak::Verdict v = soak::judge(events);
  EXPECT_TRUE(v.ok) << v.why << "\n" << ::testing::PrintToString(story(events));
}

std::vector<SoakCase> cases() {
  std::vector<SoakCase> out;
  for (int level : soak::shippedLevels(KORVALEN_SOURCE_DIR "/content")) {
    for (std::uint32_t seed : {1u, 2u, 3u}) out.push_back({level, seed});
  }
  // Falls from a block whose piece has collapsed and gone before the fall ends.
  out.push_back({1, 12});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Play, Soak, ::testing::ValuesIn(cases()), [](const ::testing::TestParamInfo<SoakCase>& info) {
  return "Level" + std::to_string(info.param.level) + "Seed" + std::to_string(info.param.seed);
});

}  // namespace
}  // namespace e2e
