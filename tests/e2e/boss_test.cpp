#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "play_helpers.h"

// Level 4, the shipped boss arena: the monster stands 43 behind the chef and has one life. The
// game scene opens at about 2.5 s with the monster's show.

namespace e2e {
namespace {

// A knife at 4 (the touch that ends the show), let go at 4.45, and a flip 0.3 s later: the chef
// is still spinning when the monster reaches him.
constexpr const char* kTaklaIleOldur = "4.0 touch down\n4.45 touch up\n4.75 touch down\n4.85 touch up\n";
// The same knife without the flip: the chef lands and the monster catches him.
constexpr const char* kTaklasiz = "4.0 touch down\n4.45 touch up\n";

std::vector<double> timeScales(const std::vector<nlohmann::json>& events) {
  std::vector<double> out;
  for (const auto& e : events) {
    if (e["event"] == "timescale") out.push_back(e["value"].get<double>());
  }
  return out;
}

double logTime(const std::vector<nlohmann::json>& events, const std::string& start) {
  for (const auto& e : events) {
    if (e["event"] == "log" && e["text"].get<std::string>().starts_with(start)) return e["t"].get<double>();
  }
  return -1;
}

TEST(Boss, AFlipThatCutsTheMonsterKillsItInSlowMotionAndWinsTheLevel) {
  RunFolder f;
  setLevel(f, 4);
  const auto events = play(f, kTaklaIleOldur, 11);
  ASSERT_EQ(count(events, "level"), 1);
  EXPECT_EQ(clipCount(events, "canavar_kukreme"), 1) << "the show opens with its roar";
  EXPECT_NEAR(logTime(events, "BossCanavar: the show is over"), 4.0, 0.05) << "the first touch ends the show";
  const double vurus = logTime(events, "BossCanavar: hit, 0 lives left");
  ASSERT_GT(vurus, 0) << ::testing::PrintToString(story(events));
  EXPECT_EQ(timeScales(events), (std::vector<double>{0.3, 1}));
  // One second of game time at 0.3 of the speed.
  EXPECT_NEAR(timeOf(events, "finish") - vurus, 1 / 0.3, 0.05);
  EXPECT_EQ(clipCount(events, "canavar_olum"), 1);
  EXPECT_EQ(count(events, "finish"), 1);
  EXPECT_EQ(count(events, "capture"), 0);
  EXPECT_EQ(lastStored(events, "Altın"), 500);
  EXPECT_EQ(lastStored(events, "BölümNo"), 5);
  EXPECT_EQ(shown(events, "kazanmaPaneli"), 1);
}

// However the killing flip is timed, the chef is still in the air when the monster's slow death
// wins the level: he comes down on his own, at full speed, and lies on the arena when the win panel
// opens instead of hanging where the win found him.
struct KillingFlip {
  const char* name;
  double flipAt;  // the knife is let go at 4.45
};

void PrintTo(const KillingFlip& flip, std::ostream* os) { *os << flip.name; }

class BossDeath : public ::testing::TestWithParam<KillingFlip> {};

// How high the chef's lowest corner stood over the ground as the win panel opened; NaN when the
// panel never opened or he was over no ground.
double chefAboveGroundAtWinPanel(const std::vector<nlohmann::json>& events) {
  static const std::string kOpens = "BolumlerYonetimi: the win panel opens, the chef ";
  for (const auto& e : events) {
    const std::string text = e["event"] == "log" ? e["text"].get<std::string>() : "";
    if (!text.starts_with(kOpens)) continue;
    const char* sayi = text.c_str() + kOpens.size();
    char* son = nullptr;
    const double gap = std::strtod(sayi, &son);
    return son == sayi ? std::nan("") : gap;
  }
  return std::nan("");
}

TEST_P(BossDeath, LeavesTheChefToLandBeforeTheWinPanel) {
  RunFolder f;
  setLevel(f, 4);
  const double flip = GetParam().flipAt;
  const auto events =
      play(f, fmt::format("4.0 touch down\n4.45 touch up\n{} touch down\n{} touch up\n", flip, flip + 0.1), 11);
  ASSERT_EQ(count(events, "finish"), 1) << ::testing::PrintToString(story(events));
  ASSERT_EQ(timeScales(events), (std::vector<double>{0.3, 1}));
  const double gap = chefAboveGroundAtWinPanel(events);
  EXPECT_GE(gap, -0.05);
  EXPECT_LT(gap, 0.05) << "his lowest corner rests on the ground";
}

INSTANTIATE_TEST_SUITE_P(
    Boss, BossDeath, ::testing::Values(KillingFlip{"Early", 4.6}, KillingFlip{"Middle", 4.7}, KillingFlip{"Late", 4.8}),
    [](const ::testing::TestParamInfo<KillingFlip>& info) { return std::string(info.param.name); });

// Left alone the show ends on its own time; the monster walks up, smashes the floor ahead with its
// blows and catches the chef. A replay skips the show and it comes for him again.
TEST(Boss, WithoutAFlipTheMonsterSmashesTheFloorAndCatchesTheChefAgainAfterAReplay) {
  RunFolder f;
  setLevel(f, 4);
  const auto events = play(f, "9.5 press KaybetmeYenidenOyna\n", 15);
  EXPECT_NEAR(logTime(events, "BossCanavar: the show is over") - logTime(events, "BossCanavar: the show begins"), 3,
              0.05);
  ASSERT_EQ(count(events, "capture"), 2) << ::testing::PrintToString(story(events));
  const double yakalama = timeOf(events, "capture");
  int ezmeler = 0, kirilmalar = 0;
  for (const auto& e : events) {
    if (e["event"] != "sound" || e["t"].get<double>() > yakalama) continue;
    ezmeler += e["clip"] == "canavar_atak";
    kirilmalar += e["clip"].get<std::string>().starts_with("blok_kirilma");
  }
  EXPECT_GE(ezmeler, 1);
  EXPECT_EQ(kirilmalar, ezmeler) << "every blow breaks a block ahead";
  EXPECT_EQ(shown(events, "kaybetmePaneli"), 2);
  EXPECT_EQ(clipCount(events, "canavar_kukreme"), 1) << "no second show on the replay";
  EXPECT_EQ(count(events, "finish"), 0);
}

// Caught, the player watches a video to go on: the monster restarts 30 further back, and a flip
// still kills it.
TEST(Boss, AfterAContinueTheMonsterComesBackAndCanStillBeKilled) {
  RunFolder f;
  setLevel(f, 4);
  const auto events = play(f,
                           std::string("3 ad rewarded ready\n") + kTaklasiz +
                               "8.0 press ReklamIzleDevamEt\n8.5 ad rewarded complete\n"
                               "9.0 touch down\n9.3 touch up\n9.5 touch down\n9.6 touch up\n",
                           15);
  ASSERT_EQ(count(events, "capture"), 1) << ::testing::PrintToString(story(events));
  ASSERT_EQ(count(events, "finish"), 1) << ::testing::PrintToString(story(events));
  EXPECT_GT(timeOf(events, "finish"), 9.0);
  EXPECT_EQ(lastStored(events, "Altın"), 500);
}

}  // namespace
}  // namespace e2e
