/*
 * Tests the solver's tools at three levels: the touch scripts it writes and reads, the messages of
 * solve and replay for a wrong command line, and a whole level played in this process. Scripts are
 * checked in both directions, since a solution is stored as text and read back before it is
 * played.
 */
#include "apps/korvalen-tools/solve_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "apps/korvalen-tools/solver/headless_play.h"
#include "apps/korvalen-tools/solver/touches.h"
#include "apps/korvalen-tools/solver/trials.h"
#include "tests/support/temp_folder.h"

namespace {

using ::testing::HasSubstr;

struct BadLine {
  const char* name;
  const char* script;
};

void PrintTo(const BadLine& c, std::ostream* os) { *os << c.name; }

class TouchScript : public ::testing::TestWithParam<BadLine> {};

TEST(TouchScriptText, ReadsBackTheTouchesItWrites) {
  // The last one clicks the throw panel's button after a pit.
  const std::vector<solver::Touch> touches{{3.5, 3.85}, {6.017, 6.2}, {6.4, 6.45}, {9.25, 9.25, true}};
  const std::vector<std::string> header{"a comment"};
  const std::string text = solver::scriptText(touches, header);
  EXPECT_THAT(text, HasSubstr("# a comment\n3.500 touch down\n3.850 touch up\n"));
  // A press takes one line with one time, so reading it back gives the same value for down and up.
  EXPECT_THAT(text, HasSubstr("\n9.250 press Firlat\n"));
  const auto back = solver::readTouches(text);
  ASSERT_TRUE(back);
  // The loop indexes both lists, so the sizes must agree first.
  ASSERT_EQ(back->size(), touches.size());
  for (size_t i = 0; i < touches.size(); ++i) {
    // The times have at most three decimals, the number the script writes, so nothing is lost on
    // the way.
    EXPECT_DOUBLE_EQ((*back)[i].down, touches[i].down);
    EXPECT_DOUBLE_EQ((*back)[i].up, touches[i].up);
    EXPECT_EQ((*back)[i].throwPress, touches[i].throwPress);
  }
}

TEST_P(TouchScript, RefusesWhatIsNotOneFingerTouchingAndLifting) {
  EXPECT_FALSE(solver::readTouches(GetParam().script));
}

// Each script breaks one rule: a touch must be lifted, start with a down, not overlap another, use
// the first finger, press no button but Firlat, not be cancelled, and have a number for its time.
INSTANTIATE_TEST_SUITE_P(Scripts, TouchScript,
                         ::testing::Values(BadLine{"NoUp", "1 touch down\n"}, BadLine{"UpFirst", "1 touch up\n"},
                                           BadLine{"TwoDowns", "1 touch down\n2 touch down\n3 touch up\n"},
                                           BadLine{"SecondFinger", "1 touch down 1\n2 touch up 1\n"},
                                           BadLine{"OtherButton", "1 press SonrakiBolum\n"},
                                           BadLine{"Cancel", "1 touch down\n2 touch cancel\n"},
                                           BadLine{"NotAScript", "soon touch down\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Usage {
  const char* name;
  // The first word is the command itself, so the list must never be empty.
  std::vector<std::string_view> args;
  int exitCode;
  const char* message;
};

void PrintTo(const Usage& c, std::ostream* os) { *os << c.name; }

class SolveCommandUsage : public ::testing::TestWithParam<Usage> {};

TEST_P(SolveCommandUsage, NamesTheFault) {
  const Usage& c = GetParam();
  std::ostringstream out, err;
  const std::vector<std::string_view> rest(c.args.begin() + 1, c.args.end());
  EXPECT_EQ(runSolveCommand(c.args.front(), rest, out, err), c.exitCode);
  EXPECT_THAT(err.str(), HasSubstr(c.message));
}

// Level 9999 gives 1, because the command line is right and only the file is missing. /bin/true is
// a program that exists, which leaves the missing level numbers as the one fault of that case.
INSTANTIATE_TEST_SUITE_P(
    Commands, SolveCommandUsage,
    ::testing::Values(Usage{"SolveNothing", {"solve"}, 2, "solve needs a level"},
                      Usage{"SolveAWord", {"solve", "one", "two"}, 2, "'one' is not a level number"},
                      Usage{"SolveAFileNotNamedAsALevel", {"solve", "kurs.xml"}, 2, "is not named Bolum<N>.xml"},
                      Usage{"SolveALevelThatIsNot", {"solve", "9999"}, 1, "no level file Bolum9999.xml"},
                      Usage{"NoJobs", {"solve", "1", "--jobs", "0"}, 2, "--jobs needs a whole number above 0"},
                      Usage{"OutForTwo", {"solve", "1", "2", "--out", "x.txt"}, 2, "--out takes one level"},
                      Usage{"UnknownOption", {"replay", "--fast"}, 2, "unknown option --fast"},
                      Usage{"ReplayNothing", {"replay", "--game", "/bin/true"}, 2, "replay needs level numbers"},
                      Usage{"NoGame", {"replay", "1", "--game", "/nowhere/korvalen"}, 2, "no game program"}),
    [](const auto& info) { return std::string(info.param.name); });

// The shipped solution of level 1 wins when played in this process, and the same touches cut short
// leave the level unfinished: the play reads the end from the game's own panels.
TEST(HeadlessPlay, TheFirstLevelsSolutionWinsAndHalfOfItDoesNot) {
  const auto touches =
      solver::readTouches(korvalen::test::readFile(solver::defaultContent() / "Resources/Cozumler/Bolum1.txt"));
  // Stops here on an empty list, as back() below needs a last touch.
  ASSERT_TRUE(touches && !touches->empty());
  solver::HeadlessGame game(solver::defaultContent());
  // The play runs on for 12 past the last lift, leaving time to reach the finish.
  const auto whole = game.play({1, *touches, touches->back().up + 12});
  EXPECT_EQ(whole.outcome, solver::Outcome::Won) << whole.message;
  EXPECT_GT(whole.ground, 50);

  // The half rounds down, so the solution needs at least two touches for `half.back()` to exist.
  const std::vector<solver::Touch> half(touches->begin(), touches->begin() + touches->size() / 2);
  const auto part = game.play({1, half, half.back().up + 4});
  // How the cut run ends is left open; it only must not be a win.
  EXPECT_NE(part.outcome, solver::Outcome::Won) << part.message;
  EXPECT_LT(part.ground, whole.ground);
}

}  // namespace
