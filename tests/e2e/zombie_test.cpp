#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play_helpers.h"

// A zombie in its ice on a course of our own: the knife cuts the block at about 5.2 s, and the
// chef passes the zombie by more than 10 at about 7.9 s.

namespace e2e {
namespace {

const std::vector<Placed> kBuzluParkur{{"BaslangicPlatformu", 0}, {"Platform4", 20},    {"PlatformBosluklu", 40},
                                       {"Platform2", 60, 2},      {"Platform6", 70, 2}, {"world/BuzKup", 12},
                                       {"BitisPlatformu", 100, 2}};
constexpr const char* kIkiBicak = "4.0 touch down\n4.4 touch up\n7.0 touch down\n7.5 touch up\n";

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
  const auto events =
      play(f, std::string(kIkiBicak) + "9.5 touch down\n9.6 touch up\n", 13, {"--content", f.path("content").string()});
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
  const auto o = run(KORVALEN_TOOLS, {"prefs", "--data-dir", f.data().string(), "set", "Takla", "text", "Gösterildi"},
                     f.path("tool.txt"));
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
  const auto events = play(f, std::string(kIkiBicak) + "9.5 touch down\n12.5 touch up\n", 13,
                           {"--content", f.path("content").string()});
  ASSERT_EQ(timeScales(events).at(1), 0.3);
  double tap = -1;
  for (const auto& e : events) {
    if (e["event"] == "state" && e["to"] == "TaklaAtıyor") tap = e["t"].get<double>();
  }
  ASSERT_GT(tap, 9.0);
  EXPECT_NEAR(timeOf(events, "knife", "break") - tap, 2.0, 0.05) << ::testing::PrintToString(story(events));
}

// A chef toppling onto the top middle cube of an intact block shatters it from above: the zombie
// dies in its ice, the block pays 25 with a zombie emoji, and the first shatter is remembered. A
// block the knife has cut on the way down is damaged and only loses cubes.
TEST(Zombie, AToppleOntoAnIntactBlockShattersItAndKillsItsZombie) {
  const struct {
    double blockX;
    bool shatters;
  } cases[] = {{13, true}, {8, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.blockX);
    RunFolder f;
    copyContent(f);
    writeLevel(
        f, 1,
        {{"BaslangicPlatformu", 0}, {"Platform4", 20}, {"world/BuzKupGostergeli", c.blockX}, {"BitisPlatformu", 60}});
    const auto events = play(f, kIkiBicak, 11, {"--content", f.path("content").string()});
    EXPECT_EQ(lastStored(events, "İlkBuz") == "Gösterildi", c.shatters);
    EXPECT_EQ(clipCount(events, "buz_kesme") == 0, c.shatters) << "a shatter cuts nothing";
    EXPECT_EQ(clipCount(events, "emoji"), c.shatters ? 1 : 0);
    EXPECT_EQ(lastStored(events, "Altın"), c.shatters ? 25 : 0);
    // The second knife takes the chef well past the block: only a living zombie breaks out.
    EXPECT_EQ(clipCount(events, "buz_kirilma"), 1);
    EXPECT_EQ(timeScales(events).empty(), c.shatters) << "a dead zombie starts no flip lesson";
  }
}

// Every way through the flip lesson (it lands at about 11.4 s; the tap's deadline is at 11.0) leads back to play at
// full speed or to a result panel: the lesson is stored as seen, the last time scale is 1, and a later touch starts a
// knife or a panel has opened.
struct Rhythm {
  const char* name;
  int level;           // a shipped level, or 0 for the icy course above
  std::string script;  // touches from the lesson on
  bool breaks;         // the knife breaks during the slow flip
};

std::string steadyTaps(double from, double every, int n) {
  std::string s;
  for (int i = 0; i < n; ++i)
    s += fmt::format("{:.2f} touch down\n{:.2f} touch up\n", from + every * i, from + every * i + 0.3);
  return s;
}

void PrintTo(const Rhythm& r, std::ostream* os) { *os << r.name; }

class FlipLesson : public ::testing::TestWithParam<Rhythm> {};

TEST_P(FlipLesson, EndsAtFullSpeedWithTouchesWorking) {
  const Rhythm& r = GetParam();
  RunFolder f;
  std::vector<std::string> extra;
  if (r.level == 0) {
    copyContent(f);
    writeLevel(f, 1, kBuzluParkur);
    extra = {"--content", f.path("content").string()};
  } else {
    setLevel(f, r.level);
  }
  const std::string script = r.level == 0 ? std::string(kIkiBicak) + r.script : r.script;
  const auto events = play(f, script, r.level == 0 ? 24 : 60, extra);
  const auto scales = timeScales(events);
  ASSERT_GE(scales.size(), 2u) << "the lesson ran: frozen, then slow";
  EXPECT_EQ(scales[0], 0);
  EXPECT_EQ(scales.back(), 1) << ::testing::PrintToString(scales);
  EXPECT_EQ(timeOf(events, "knife", "break") > 0, r.breaks) << ::testing::PrintToString(story(events));
  EXPECT_EQ(lastStored(events, "Takla"), "Gösterildi");
  double lessonOver = -1;
  for (const auto& e : events) {
    if (e["event"] == "timescale") lessonOver = e["t"].get<double>();
  }
  const auto later = after(events, lessonOver);
  const bool panel = shown(later, "kaybetmePaneli") + shown(later, "kazanmaPaneli") > 0;
  EXPECT_TRUE(panel || timeOf(later, "knife", "spawn") > 0) << ::testing::PrintToString(story(later));
}

INSTANTIATE_TEST_SUITE_P(
    Zombie, FlipLesson,
    ::testing::Values(
        Rhythm{"OneTap", 0, "9.5 touch down\n9.6 touch up\n15.5 touch down\n15.8 touch up\n", false},
        Rhythm{"QuickSecondTap", 0,
               "9.5 touch down\n9.6 touch up\n10.1 touch down\n10.2 touch up\n15.5 touch down\n15.8 touch up\n", false},
        Rhythm{"SecondTapPastTheDeadline", 0,
               "9.5 touch down\n9.6 touch up\n11.6 touch down\n11.7 touch up\n" + steadyTaps(14, 1.5, 6), true},
        Rhythm{"FingerHeld", 0, "9.5 touch down\n12.5 touch up\n" + steadyTaps(14, 1.5, 6), true},
        Rhythm{"SteadyTaps", 0, steadyTaps(9.0, 2.1, 6), true},
        Rhythm{"SteadyTapsOnLevelTwo", 2, steadyTaps(4.0, 2.8, 20), true}),
    [](const ::testing::TestParamInfo<Rhythm>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
