#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play_helpers.h"

namespace e2e {
namespace {

TEST(Play, GrowReleaseToppleAndFlipPassThroughTheStatesInOrder) {
  RunFolder f;
  const auto events = play(f, "4.0 touch down\n4.4 touch up\n4.8 touch down\n4.9 touch up\n", 6);
  // The landing ends the flip first, then lets the knife go, in the same physics step.
  const std::vector<std::string> expected{
      "state:Zeminde", "knife:spawn",       "state:Bıçakta", "state:SagaYatıyor",
      "knife:release", "state:TaklaAtıyor", "state:Düşüyor", "knife:letgo",
  };
  auto s = story(events);
  ASSERT_GE(s.size(), expected.size()) << ::testing::PrintToString(s);
  s.resize(expected.size());
  EXPECT_EQ(s, expected);
}

// A landed flip collapses one block ahead up to level 100 and two from level 101, with one block
// sound and a vibration per block.
TEST(Play, AFlipLandingCollapsesBlocksAheadWithSoundAndVibration) {
  const struct {
    int level;
    int blocks;
  } cases[] = {{100, 1}, {101, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    RunFolder f;
    copyContent(f);
    playLevelsPastTheLast(f);
    setLevel(f, c.level);
    writeLevel(f, c.level, {{"BaslangicPlatformu", 0}, {"Platform4", 20}, {"BitisPlatformu", 60}});
    const auto events = play(f, "4.0 touch down\n4.4 touch up\n4.8 touch down\n4.9 touch up\n", 6,
                             {"--content", f.path("content").string()});
    const double landing = timeOf(events, "knife", "letgo");
    ASSERT_GT(landing, 0);
    int vibrations = 0, blockSounds = 0;
    for (const auto& e : events) {
      if (e["t"].get<double>() != landing) continue;
      if (e["event"] == "vibrate" && e["ms"] == 100) ++vibrations;
      if (e["event"] == "sound" && e["clip"] == "blok_kirilma") ++blockSounds;
    }
    EXPECT_EQ(vibrations, c.blocks);
    EXPECT_EQ(blockSounds, 1);
  }
}

TEST(Play, AFingerHeldPastTwoSecondsBreaksTheKnifeAtTheDeadline) {
  RunFolder f;
  const auto events = play(f, "4.0 touch down\n7.0 touch up\n", 7);
  const double spawn = timeOf(events, "knife", "spawn");
  const double broke = timeOf(events, "knife", "break");
  ASSERT_GT(spawn, 0);
  ASSERT_GT(broke, 0) << ::testing::PrintToString(story(events));
  EXPECT_NEAR(broke - spawn, 2.0, 0.05);
  EXPECT_EQ(timeOf(events, "knife", "release"), -1) << "a broken knife is not released";
}

// A touch the system takes away (an advert over the game, a call) lets the knife go as a lifted
// finger does, instead of leaving it to grow until it breaks.
TEST(Play, ACancelledTouchReleasesTheKnifeLikeALiftedFinger) {
  RunFolder f;
  const auto events = play(f, "4.0 touch down\n4.4 touch cancel\n", 7);
  const double spawn = timeOf(events, "knife", "spawn");
  const double released = timeOf(events, "knife", "release");
  ASSERT_GT(spawn, 0);
  ASSERT_GT(released, 0) << ::testing::PrintToString(story(events));
  EXPECT_NEAR(released - spawn, 0.4, 0.05);
  EXPECT_EQ(timeOf(events, "knife", "break"), -1);
}

// A knife broken by the deadline on the start platform drops the chef back onto it, whichever way
// the random throw sends its pieces: they never push him off.
class BrokenKnife : public ::testing::TestWithParam<unsigned> {};

TEST_P(BrokenKnife, LeavesTheChefStandingOnTheStartPlatform) {
  RunFolder f;
  const auto events = playWithSeed(f, "4.0 touch down\n7.0 touch up\n", 10, GetParam());
  const double broke = timeOf(events, "knife", "break");
  ASSERT_GT(broke, 0);
  EXPECT_EQ(count(events, "death"), 0);
  const auto s = story(after(events, broke));
  EXPECT_EQ(s, (std::vector<std::string>{"state:Zeminde"})) << "he lands once and stays";
}

INSTANTIATE_TEST_SUITE_P(Play, BrokenKnife, ::testing::Range(1u, 13u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                           return "Seed" + std::to_string(info.param);
                         });

// Two short knives: the first keeps the chef on the start platform, the second topples him off
// its end into the void before the finish.
TEST(Play, FallingBelowTheLastPlatformKillsTheChefOnceAfterSevenTenths) {
  RunFolder f;
  // The shipped content, with a course of our own for level 1.
  copyContent(f);
  writeLevel(f, 1, {{"BaslangicPlatformu", 0}, {"BitisPlatformu", 90}});
  const auto events = play(f, "4.0 touch down\n4.4 touch up\n6.5 touch down\n6.9 touch up\n", 11,
                           {"--content", f.path("content").string()});
  ASSERT_EQ(count(events, "death"), 1) << ::testing::PrintToString(story(events));
  double lastFall = -1;
  for (const auto& e : events) {
    if (e["event"] == "state" && e["to"] == "Düşüyor") lastFall = e["t"].get<double>();
  }
  EXPECT_GT(timeOf(events, "death", "") - lastFall, 0.7);
  EXPECT_EQ(count(events, "finish"), 0);
}

// Grown to full length, released at 1.9 s and tapped again at 2.1 s: the flip starts after the
// spawn's deadline with the finger down.
constexpr const char* kLateFlip = "4.0 touch down\n5.9 touch up\n6.1 touch down\n7.0 touch up\n";

TEST(Play, ALateFlipOnANormalLevelRenewsTheDeadline) {
  RunFolder f;
  const auto events = play(f, kLateFlip, 7);
  ASSERT_GT(timeOf(events, "knife", "release"), 0);
  EXPECT_EQ(timeOf(events, "knife", "break"), -1) << ::testing::PrintToString(story(events));
}

TEST(Play, ALateFlipOnABossLevelKeepsTheOldDeadlineAndBreaksTheKnife) {
  RunFolder f;
  setLevel(f, 4);
  const auto events = play(f, kLateFlip, 7);
  const double broke = timeOf(events, "knife", "break");
  ASSERT_GT(broke, 0) << ::testing::PrintToString(story(events));
  double flip = -1;
  for (const auto& e : events) {
    if (e["event"] == "state" && e["to"] == "TaklaAtıyor") flip = e["t"].get<double>();
  }
  ASSERT_GT(flip, 0);
  // The touch reader runs before the chef's break check, so the knife goes in that very frame.
  EXPECT_GE(broke, flip);
  EXPECT_LE(broke - flip, 1.0 / 60 + 1e-6);
}

TEST(Play, TouchAloneFinishesLevelOne) {
  RunFolder f;
  std::string script;
  for (int i = 0; i < 12; ++i) {
    const double t = 4.0 + 2.5 * i;
    script += std::to_string(t) + " touch down\n" + std::to_string(t + 0.35) + " touch up\n";
  }
  const auto events = play(f, script, 34);
  EXPECT_EQ(count(events, "finish"), 1) << ::testing::PrintToString(story(events));
  EXPECT_EQ(count(events, "death"), 0);
}

}  // namespace
}  // namespace e2e
