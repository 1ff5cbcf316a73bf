#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play_helpers.h"

// A zombie in its ice on a course of our own: the knife cuts the block at about 5.3 s, and the
// chef passes the zombie by more than 10 at about 8.2 s.

namespace e2e {
namespace {

const std::vector<Placed> kBuzluParkur{{"BaslangicPlatformu", 0}, {"Platform4", 20},     {"PlatformBosluklu", 40},
                                       {"Platform2", 60, 2},      {"Platform6", 70, 2},  {"world/BuzKup", 14},
                                       {"BitisPlatformu", 100, 2}};
constexpr const char* kIkiBicak = "3.5 touch down\n3.9 touch up\n6.5 touch down\n7.0 touch up\n";

std::vector<double> timeScales(const std::vector<nlohmann::json>& events) {
  std::vector<double> out;
  for (const auto& e : events) {
    if (e["event"] == "timescale") out.push_back(e["value"].get<double>());
  }
  return out;
}

TEST(Zombie, TheFirstZombieFreezesTheGameUntilATapFlipsItDeadInSlowMotion) {
  RunFolder f;
  copyContent(f);
  writeLevel(f, 1, kBuzluParkur);
  const auto events = play(f, std::string(kIkiBicak) + "9.0 touch down\n9.1 touch up\n", 13, {"--content", f.path("content").string()});
  EXPECT_EQ(timeScales(events), (std::vector<double>{0, 0.3, 1}));
  const double frozen = [&] {
    for (const auto& e : events) {
      if (e["event"] == "timescale") return e["t"].get<double>();
    }
    return -1.0;
  }();
  // It breaks out of its ice as the game stands still, with the tutorial line.
  for (const auto& e : events) {
    if (e["event"] == "sound" && e["clip"].get<std::string>().starts_with("buz_kirilma")) {
      EXPECT_DOUBLE_EQ(e["t"].get<double>(), frozen);
    }
  }
  EXPECT_EQ(clipCount(events, "zombi_kesilme"), 1);
  EXPECT_EQ(lastStored(events, "Altın"), 10) << "the kill pays 10";
  int tutorialStored = 0;
  for (const auto& e : events) tutorialStored += e["event"] == "store" && e["key"] == "Takla";
  EXPECT_EQ(tutorialStored, 1);
  EXPECT_EQ(count(events, "capture"), 0);
}

TEST(Zombie, OnceTheTutorialIsSeenAZombieChasesAndCatchesAChefWithoutAKnife) {
  RunFolder f;
  copyContent(f);
  writeLevel(f, 1, kBuzluParkur);
  const auto o = run(KORVALEN_TOOLS, {"prefs", "--data-dir", f.data().string(), "set", "Takla", "text", "Gösterildi"}, f.path("tool.txt"));
  ASSERT_EQ(o.exitCode, 0) << o.output;
  const auto events = play(f, kIkiBicak, 12, {"--content", f.path("content").string()});
  EXPECT_TRUE(timeScales(events).empty()) << "no freeze once the flip has been shown";
  ASSERT_EQ(count(events, "capture"), 1) << ::testing::PrintToString(story(events));
  EXPECT_GT(timeOf(events, "capture"), timeOf(events, "knife", "letgo")) << "not while he holds the knife";
  EXPECT_EQ(shown(events, "kaybetmePaneli"), 1);
}

// The tutorial's flip runs at 0.3 of the speed, but the knife's deadline is on the clock: a finger
// held 2 s after the tap breaks the knife before the slow flip has landed.
TEST(Zombie, AFingerHeldThroughTheSlowFlipBreaksTheKnifeTwoSecondsAfterTheTap) {
  RunFolder f;
  copyContent(f);
  writeLevel(f, 1, kBuzluParkur);
  const auto events = play(f, std::string(kIkiBicak) + "9.0 touch down\n12.0 touch up\n", 13, {"--content", f.path("content").string()});
  ASSERT_EQ(timeScales(events).at(1), 0.3);
  double tap = -1;
  for (const auto& e : events) {
    if (e["event"] == "state" && e["to"] == "TaklaAtıyor") tap = e["t"].get<double>();
  }
  ASSERT_GT(tap, 9.0);
  EXPECT_NEAR(timeOf(events, "knife", "break") - tap, 2.0, 0.05) << ::testing::PrintToString(story(events));
}

}  // namespace
}  // namespace e2e
