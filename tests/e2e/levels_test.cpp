#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "play_helpers.h"

namespace e2e {
namespace {

// One finger is all the shipped courses ask for: a script of touches that plays a level to its finish.
struct Course {
  int level;
  double seconds;       // run length: a little past the finish
  const char* touches;  // "<time>+<hold>" per touch, in seconds since the start of the run
  unsigned seed = 3;    // the run's random seed: where the level's zombies and pieces go
};

void PrintTo(const Course& c, std::ostream* os) { *os << "level " << c.level; }

std::string script(const std::string& touches) {
  std::string out;
  std::istringstream in(touches);
  double t = 0, hold = 0;
  char plus = 0;
  while (in >> t >> plus >> hold) out += fmt::format("{:.3f} touch down\n{:.3f} touch up\n", t, t + hold);
  return out;
}

class ShippedCourse : public ::testing::TestWithParam<Course> {};

TEST_P(ShippedCourse, TouchAloneReachesTheFinishWithoutADeath) {
  const Course& c = GetParam();
  RunFolder f;
  setLevel(f, c.level);
  const auto events = playWithSeed(f, script(c.touches), c.seconds, c.seed);
  EXPECT_EQ(count(events, "finish"), 1) << ::testing::PrintToString(story(events));
  EXPECT_EQ(count(events, "capture"), 0);
  EXPECT_EQ(count(events, "death"), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedCourse,
                         ::testing::Values(
                             // Steady hops, the first box cut on the way.
                             Course{1, 20, "4.0+0.35 6.5+0.35 9.0+0.35 11.5+0.35 14.0+0.35 16.5+0.35"},
                             // Through the ice block and the woman, one quick tap flipping the chef;
                             // the woken zombie is outrun.
                             Course{2, 32,
                                    "4.0+0.60 6.37+0.26 9.39+0.31 12.0+0.54 13.93+0.56 14.71+0.10 16.19+0.48 "
                                    "19.3+0.51 20.1+0.10 21.63+0.45 22.4+0.10 24.51+0.59 26.48+0.20 28.3+0.61"},
                             // Under the guillotine while its blade is up, down the stairs through the ice block, whose
                             // zombie the slow lesson flip kills, and up again past the woman: the rhythm of the
                             // level's kept solution, as the camera's framing times the traps now.
                             Course{3, 46,
                                    "4.488+0.303 5.162+0.101 7.901+0.884 10.658+0.348 11.227+0.114 13.632+0.456 "
                                    "16.138+0.646 18.793+0.038 19.858+0.409 22.407+0.033 24.025+0.033 24.838+0.503 "
                                    "26.037+0.111 30.298+0.033 31.393+0.374 35.082+0.058 35.546+0.372 37.522+0.452 "
                                    "39.559+0.05",
                                    /*seed=*/1}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// Every trap of the courses kills a chef who meets it: on foot, or for the mace, which swings
// above a chef on foot, riding his knife up into it.
struct TrapCase {
  const char* name;
  const char* touches;
};

void PrintTo(const TrapCase& c, std::ostream* os) { *os << c.name; }

class Trap : public ::testing::TestWithParam<TrapCase> {};

TEST_P(Trap, CatchesAChefInIt) {
  RunFolder f;
  const auto content = copyContent(f);
  // The chef stands near x = 3 on the start platform; the trap is put right on him.
  writeLevel(f, 1,
             {{"BaslangicPlatformu", 0, 0}, {GetParam().name, 3, 0}, {"Platform4", 20, 0}, {"BitisPlatformu", 40, 0}});
  const auto events = play(f, script(GetParam().touches), 8, {"--content", content.string()});
  EXPECT_EQ(count(events, "capture"), 1) << ::testing::PrintToString(story(events));
  EXPECT_EQ(count(events, "finish"), 0);
}

INSTANTIATE_TEST_SUITE_P(Templates, Trap,
                         ::testing::Values(TrapCase{"world/Dikenler", ""}, TrapCase{"world/Giyotin", ""},
                                           TrapCase{"world/Press", ""}, TrapCase{"world/DonenCark", ""},
                                           TrapCase{"world/Gurz", "4+1.1"}),
                         [](const auto& info) { return std::string(info.param.name).substr(6); });

// Only a trap's strike kills: spikes do nothing while sunk, and the mace swings over a chef on foot.
TEST(Trap, SunkSpikesAndAMaceOverheadLeaveAChefOnFootAlone) {
  RunFolder f;
  const auto content = copyContent(f);
  writeLevel(f, 1,
             {{"BaslangicPlatformu", 0, 0}, {"world/Dikenler", 3, 0}, {"Platform4", 20, 0}, {"BitisPlatformu", 40, 0}});
  const auto spikes = play(f, "", 8, {"--content", content.string()});
  // The spikes rise about 0.9 s after the level starts.
  EXPECT_GT(timeOf(spikes, "capture") - timeOf(spikes, "level"), 0.8) << ::testing::PrintToString(story(spikes));

  writeLevel(f, 1,
             {{"BaslangicPlatformu", 0, 0}, {"world/Gurz", 3, 0}, {"Platform4", 20, 0}, {"BitisPlatformu", 40, 0}});
  const auto mace = play(f, "", 8, {"--content", content.string()});
  EXPECT_EQ(count(mace, "capture"), 0) << ::testing::PrintToString(story(mace));
}

// The pit platform: a chef who topples into its hole is swallowed by the ball, the throw panel
// opens, and the throw puts him down on the course again.
TEST(PitPlatform, SwallowsTheChefAndTheThrowPutsHimBackOnTheCourse) {
  RunFolder f;
  const auto content = copyContent(f);
  writeLevel(
      f, 1,
      {{"BaslangicPlatformu", 0, 0}, {"PlatformCukurlu", 20, 0}, {"Platform4", 35, 0}, {"BitisPlatformu", 55, 0}});
  const auto events = play(f, script("4+0.35 6.5+0.35") + "9.5 press Firlat\n", 14, {"--content", content.string()});
  double panel = -1, landed = -1;
  for (const auto& e : events) {
    if (panel < 0 && e["event"] == "ui" && e["name"] == "firlatmaPaneli" && e["visible"] == true)
      panel = e["t"].get<double>();
    if (panel > 0 && e["t"].get<double>() > 9.5 && e["event"] == "state" && e["to"] == "Zeminde")
      landed = e["t"].get<double>();
  }
  ASSERT_GT(panel, 0) << ::testing::PrintToString(story(events));
  EXPECT_LT(panel, 9.5);
  EXPECT_GT(landed, 9.5) << "the thrown chef lands again";
  EXPECT_EQ(count(events, "death"), 0);
  EXPECT_EQ(count(events, "capture"), 0);
}

}  // namespace
}  // namespace e2e
