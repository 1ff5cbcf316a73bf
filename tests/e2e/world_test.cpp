#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play_helpers.h"

namespace e2e {
namespace {

// Steady hops through level 1: two crates and a gift box on the way.
constexpr const char* kLevel1Hops =
    "4.0 touch down\n4.35 touch up\n6.5 touch down\n6.85 touch up\n9.0 touch down\n9.35 touch up\n"
    "11.5 touch down\n11.85 touch up\n14.0 touch down\n14.35 touch up\n16.5 touch down\n16.85 touch up\n";

// Every box the chef rides through empties: its last cube pays 10 gold, and the emoji that comes
// up over it plays its sound once grown.
TEST(Boxes, EachBoxOfLevelOneEmptiesIntoAnEmojiAndTenGold) {
  RunFolder f;
  const auto events = play(f, kLevel1Hops, 20);
  ASSERT_EQ(count(events, "finish"), 1) << ::testing::PrintToString(story(events));
  std::vector<double> tens;  // when gold rose by exactly 10 before the finish
  int gold = 0;
  const double finish = timeOf(events, "finish");
  for (const auto& e : events) {
    if (e["event"] != "store" || e["key"] != "Altın") continue;
    const int now = e["value"].get<int>();
    if (now - gold == 10 && e["t"].get<double>() < finish) tens.push_back(e["t"].get<double>());
    gold = now;
  }
  std::vector<double> emojis;
  for (const auto& e : events) {
    if (e["event"] == "sound" && e["clip"] == "emoji") emojis.push_back(e["t"].get<double>());
  }
  ASSERT_EQ(emojis.size(), 3u) << "one per box";
  ASSERT_EQ(tens.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_GT(emojis[i], tens[i]);
    EXPECT_LT(emojis[i] - tens[i], 0.3) << "the emoji grows in ten frames from the last cut";
  }
}

}  // namespace
}  // namespace e2e
