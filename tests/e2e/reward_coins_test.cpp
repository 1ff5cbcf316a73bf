#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play_helpers.h"

namespace e2e {
namespace {

// Level 1 to its finish with a rewarded video on offer, the multiplier scale pressed two seconds
// into the win panel and the video watched to the end.
constexpr const char* kKazanVeKatla =
    "0 ad rewarded ready\n"
    "4.0 touch down\n4.35 touch up\n6.5 touch down\n6.85 touch up\n9.0 touch down\n9.35 touch up\n"
    "11.5 touch down\n11.85 touch up\n14.0 touch down\n14.35 touch up\n16.5 touch down\n16.85 touch up\n"
    "21.5 press PuanVer\n21.7 ad rewarded complete\n";

// The level's gold times the multiplier under the pointer flies to the counter as coins: each adds
// its 10 gold as it arrives, none before the first has flown, and the counter shows every step.
TEST(MultiplierCoins, FlyTheLevelsGoldTimesTheMultiplierToTheCounterTenGoldACoin) {
  RunFolder f;
  const auto events = play(f, kKazanVeKatla, 25);
  ASSERT_GT(timeOf(events, "finish"), 0) << ::testing::PrintToString(story(events));
  std::vector<nlohmann::json> before;
  for (const auto& e : events)
    if (e["t"].get<double>() <= 21.5) before.push_back(e);
  const int altin = lastStored(before, "Altın").get<int>();
  std::string kazanilan, carpan;
  for (const auto& e : before) {
    if (e["event"] == "text" && e["name"] == "LevelPuanYazi") kazanilan = e["text"];
    if (e["event"] == "text" && e["name"] == "puanKatlaYazi") carpan = e["text"];
  }
  ASSERT_FALSE(kazanilan.empty()) << "the level's gold was shown";
  ASSERT_FALSE(carpan.empty()) << "the scale showed its multiplier";
  const int adet = std::stoi(kazanilan) * std::stoi(carpan) / 10;
  ASSERT_GT(adet, 0);

  const auto later = after(events, 21.5);
  EXPECT_EQ(shown(later, "UcanAltin"), adet);
  std::vector<int> gold;
  double first = -1;
  for (const auto& e : later) {
    if (e["event"] != "store" || e["key"] != "Altın") continue;
    gold.push_back(e["value"].get<int>());
    if (first < 0) first = e["t"].get<double>();
  }
  ASSERT_EQ(gold.size(), static_cast<size_t>(adet));
  for (size_t i = 0; i < gold.size(); ++i) EXPECT_EQ(gold[i], altin + 10 * static_cast<int>(i + 1));
  // Out, a rest and back, each at least 0.2 s, the first step of a glide taken in the frame it starts.
  EXPECT_GE(first, 21.7 + 0.6 - 2.0 / 60) << "a coin adds its gold only at the counter";
  std::string counter;
  for (const auto& e : later)
    if (e["event"] == "text" && e["name"] == "puanYazi") counter = e["text"];
  EXPECT_EQ(counter, std::to_string(altin + 10 * adet));
}

}  // namespace
}  // namespace e2e
