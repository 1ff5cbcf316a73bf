/*
 * Covers the timed input script from text to playback. Script::parse turns lines of a time, a
 * command and its arguments into events sorted by time, Script::load does the same for a file, and
 * ScriptPlayer hands the events out as the clock reaches them. Two tables list accepted and
 * refused lines. The ordering and playback tests identify events by the line they were written on,
 * so an expected list can be read straight against the script text.
 */
#include "engine/harness/script.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/harness/script_player.h"

namespace engine::harness {
namespace {

// Reports a parse error as a test failure and returns an empty script. ADD_FAILURE is used because
// the fatal ASSERT macros need a function that returns void. The calling test keeps running, so it
// must check the number of events before it indexes them.
Script parsed(std::string_view text) {
  auto result = Script::parse(text, "run.txt");
  if (const auto* error = std::get_if<Error>(&result)) ADD_FAILURE() << error->message;
  return std::get_if<Script>(&result) ? std::get<Script>(std::move(result)) : Script{};
}

// The expected time is compared with ==, which works because the times in the table, such as 1.25,
// are exact in binary.
struct Accepted {
  std::string line;
  double time;
  ScriptCommand command;
};

// PrintToString quotes the text and escapes tabs and carriage returns, so the row with odd spacing
// stays readable.
void PrintTo(const Accepted& row, std::ostream* out) { *out << testing::PrintToString(row.line); }

class HarnessScriptAccepted : public testing::TestWithParam<Accepted> {};

TEST_P(HarnessScriptAccepted, AsItsCommand) {
  const auto script = parsed(GetParam().line);
  // Fatal, because the lines below index the first event.
  ASSERT_EQ(script.events().size(), 1u);
  EXPECT_EQ(script.events()[0].time, GetParam().time);
  EXPECT_EQ(script.events()[0].command, GetParam().command);
  EXPECT_EQ(script.events()[0].line, 1);
}

// The first row leaves out the finger and gets finger 0. 9 is the highest finger taken and
// 253402300799 the largest clock offset, and the next table refuses 10 and 253402300800. The last
// row shows that leading blanks, tabs, runs of spaces and a trailing carriage return do not
// matter.
INSTANTIATE_TEST_SUITE_P(
    Table, HarnessScriptAccepted,
    testing::Values(Accepted{"0 touch down", 0, TouchCommand{TouchPhase::Down, 0}},
                    Accepted{"1.25 touch up 1", 1.25, TouchCommand{TouchPhase::Up, 1}},
                    Accepted{"2 touch cancel 9", 2, TouchCommand{TouchPhase::Cancel, 9}},
                    Accepted{"3 press SonrakiBolum", 3, PressCommand{"SonrakiBolum"}},
                    Accepted{"4 ad rewarded ready", 4, AdCommand{AdFormat::Rewarded, AdSignal::Ready}},
                    Accepted{"4 ad rewarded none", 4, AdCommand{AdFormat::Rewarded, AdSignal::None}},
                    Accepted{"4 ad rewarded complete", 4, AdCommand{AdFormat::Rewarded, AdSignal::Complete}},
                    Accepted{"4 ad rewarded dismiss", 4, AdCommand{AdFormat::Rewarded, AdSignal::Dismiss}},
                    Accepted{"5 ad interstitial ready", 5, AdCommand{AdFormat::Interstitial, AdSignal::Ready}},
                    Accepted{"5 ad interstitial none", 5, AdCommand{AdFormat::Interstitial, AdSignal::None}},
                    Accepted{"6 ad banner ready", 6, AdCommand{AdFormat::Banner, AdSignal::Ready}},
                    Accepted{"7 clock +86400", 7, ClockCommand{86400}}, Accepted{"7 clock +0.5", 7, ClockCommand{0.5}},
                    Accepted{"7 clock +253402300799", 7, ClockCommand{253402300799}},
                    Accepted{"8 pause", 8, PauseCommand{}}, Accepted{"9 resume", 9, ResumeCommand{}},
                    Accepted{"10 quit", 10, QuitCommand{}},
                    Accepted{"11 screenshot shots/end.png", 11, ScreenshotCommand{"shots/end.png"}},
                    Accepted{"  12\t touch   down  \r", 12, TouchCommand{TouchPhase::Down, 0}}));

// The text may span several lines, and line is the one, counted from 1, that the message has to
// name.
struct Refused {
  std::string text;
  int line;
  std::string fault;  // a telling part of the message
};

void PrintTo(const Refused& row, std::ostream* out) { *out << testing::PrintToString(row.text); }

class HarnessScriptRefused : public testing::TestWithParam<Refused> {};

TEST_P(HarnessScriptRefused, NamingFileLineAndFault) {
  const auto result = Script::parse(GetParam().text, "levels/run.txt");
  const auto* error = std::get_if<Error>(&result);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->kind, ErrorKind::BadScript);
  const auto where = "levels/run.txt:" + std::to_string(GetParam().line) + ": ";
  EXPECT_TRUE(error->message.starts_with(where)) << error->message;
  EXPECT_NE(error->message.find(GetParam().fault), std::string::npos) << error->message;
}

INSTANTIATE_TEST_SUITE_P(
    Table, HarnessScriptRefused,
    testing::Values(
        Refused{"1 jump", 1, "unknown command 'jump'"},
        Refused{"# intro\n\n0 touch down\n1 Touch up", 4, "unknown command 'Touch'"},
        Refused{"touch down", 1, "bad time 'touch'"}, Refused{"-1 touch down", 1, "bad time '-1'"},
        Refused{"1e2 touch down", 1, "bad time '1e2'"}, Refused{"1,5 touch down", 1, "bad time '1,5'"},
        Refused{"nan touch down", 1, "bad time 'nan'"}, Refused{"3", 1, "missing command"},
        Refused{"1 touch", 1, "needs a phase"}, Refused{"1 touch left", 1, "not 'left'"},
        Refused{"1 touch down -1", 1, "bad finger '-1'"}, Refused{"1 touch down 10", 1, "bad finger '10'"},
        Refused{"1 touch down x", 1, "bad finger 'x'"},
        Refused{"1 touch down 0 0", 1, "extra argument '0' after 'touch down 0'"},
        Refused{"1 press", 1, "'press' needs an operation"}, Refused{"1 press A B", 1, "extra argument 'B'"},
        Refused{"1 ad", 1, "needs a format"}, Refused{"1 ad video ready", 1, "not 'video'"},
        Refused{"1 ad rewarded", 1, "'ad rewarded' needs a signal"},
        Refused{"1 ad interstitial complete", 1, "not 'complete'"}, Refused{"1 ad banner none", 1, "not 'none'"},
        Refused{"1 ad banner ready now", 1, "extra argument 'now'"}, Refused{"1 clock", 1, "needs an offset"},
        Refused{"1 clock 60", 1, "bad clock offset '60'"}, Refused{"1 clock -60", 1, "bad clock offset '-60'"},
        Refused{"1 clock +x", 1, "bad clock offset '+x'"},
        Refused{"1 clock +1000000000000000", 1, "past the clock's range: at most +253402300799"},
        Refused{"1 clock +253402300800", 1, "past the clock's range"},
        Refused{"1 pause now", 1, "extra argument 'now' after 'pause'"}, Refused{"1 resume 2", 1, "extra argument '2'"},
        Refused{"1 quit 0", 1, "extra argument '0'"}, Refused{"1 screenshot", 1, "needs a file name"},
        Refused{"1 screenshot shot.jpg", 1, "must end in .png"},
        Refused{"1 screenshot a.png b.png", 1, "extra argument 'b.png'"}));

TEST(HarnessScript, SkipsBlankAndCommentLinesButCountsThem) {
  const auto script = parsed("\xEF\xBB\xBF# warm-up\r\n\r\n   \n  # indented note\n2 quit\r\n");
  ASSERT_EQ(script.events().size(), 1u);
  EXPECT_EQ(script.events()[0].line, 5);
}

TEST(HarnessScript, SortsByTimeKeepingTheWrittenOrderOfTies) {
  const auto script = parsed(
      "2 touch up\n"
      "1 press A\n"
      "2 press B\n"
      "0.5 pause\n"
      "1 press C\n"
      "1.0 press D");
  std::vector<int> lines;
  for (const auto& event : script.events()) lines.push_back(event.line);
  EXPECT_EQ(lines, (std::vector<int>{4, 2, 5, 6, 1, 3}));
}

TEST(HarnessScript, LoadsAFileAndNamesItInFaults) {
  const auto dir = std::filesystem::path(KORVALEN_BINARY_DIR) / "harness_script_test";
  std::filesystem::create_directories(dir);
  const auto good = dir / "good.txt", bad = dir / "bad.txt";
  // Each temporary stream closes at its semicolon, so the files are complete before load opens
  // them.
  std::ofstream(good) << "0 touch down\n0.5 touch up\n";
  std::ofstream(bad) << "0 touch down\n0.5 touch sideways\n";

  const auto loaded = Script::load(good);
  ASSERT_TRUE(std::holds_alternative<Script>(loaded));
  EXPECT_EQ(std::get<Script>(loaded).events().size(), 2u);

  const auto refused = Script::load(bad);
  ASSERT_TRUE(std::holds_alternative<Error>(refused));
  EXPECT_EQ(std::get<Error>(refused).message,
            bad.string() + ":2: 'touch' phase must be down, up or cancel, not 'sideways'");

  // The folder itself is a case of its own: on Linux a stream can open a directory and fail only
  // when it reads.
  for (const auto& unreadable : {dir / "missing.txt", dir}) {
    const auto missing = Script::load(unreadable);
    ASSERT_TRUE(std::holds_alternative<Error>(missing)) << unreadable;
    EXPECT_EQ(std::get<Error>(missing).kind, ErrorKind::BadScript);
    EXPECT_NE(std::get<Error>(missing).message.find(unreadable.string()), std::string::npos);
  }
}

// /dev/zero never reaches an end of file, so this test finishes only because load stops reading at
// its cap. Systems without the device skip it.
TEST(HarnessScript, AScriptWithNoEndIsRefusedOnceItPassesTheCap) {
  if (!std::filesystem::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero here";
  const auto refused = Script::load("/dev/zero");
  ASSERT_TRUE(std::holds_alternative<Error>(refused));
  EXPECT_EQ(std::get<Error>(refused).kind, ErrorKind::BadScript);
  EXPECT_NE(std::get<Error>(refused).message.find("longer than 16 MiB"), std::string::npos)
      << std::get<Error>(refused).message;
}

// Copies the line numbers out, so the comparison does not depend on how long the span stays valid.
std::vector<int> linesOf(std::span<const ScriptEvent> events) {
  std::vector<int> lines;
  for (const auto& event : events) lines.push_back(event.line);
  return lines;
}

TEST(HarnessScriptPlayer, HandsOutEachEventOnceWhenItsTimeComes) {
  ScriptPlayer player(
      parsed("0 touch down\n"  // 1
             "0.5 touch up\n"  // 2
             "0.5 press A\n"   // 3
             "1 pause\n"       // 4
             "0.25 press B\n"  // 5
             "3 quit\n"));     // 6
  EXPECT_EQ(linesOf(player.due(0)), (std::vector<int>{1}));
  EXPECT_EQ(linesOf(player.due(0)), (std::vector<int>{}));
  EXPECT_EQ(linesOf(player.due(0.49)), (std::vector<int>{5}));
  EXPECT_EQ(linesOf(player.due(0.5)), (std::vector<int>{2, 3}));
  EXPECT_EQ(linesOf(player.due(0.2)), (std::vector<int>{}));  // a clock that went back
  EXPECT_EQ(linesOf(player.due(2.9)), (std::vector<int>{4}));
  EXPECT_FALSE(player.finished());
  EXPECT_EQ(linesOf(player.due(100)), (std::vector<int>{6}));
  EXPECT_TRUE(player.finished());
  EXPECT_TRUE(player.due(200).empty());
}

// An exact comparison would hold the event back at frame 180 and release it at 181. The player
// therefore has to accept a time that falls short by a tiny rounding error, yet not frame 179,
// which is a whole 1/60 s early.
TEST(HarnessScriptPlayer, AnEventOnAFrameBoundaryFiresOnThatFrameDespiteSummingDrift) {
  ScriptPlayer player(parsed("3 touch down\n"));  // 180 sums of 1/60 come to 2.9999999999999942
  double now = 0;
  int frame = 0;
  while (player.due(now).empty()) {
    now += 1.0 / 60;
    ++frame;
    // Ends the loop if the event never comes due.
    ASSERT_LT(frame, 300);
  }
  EXPECT_EQ(frame, 180);
}

// A default-constructed player has no events, so it is finished before due is called at all.
TEST(HarnessScriptPlayer, AnEmptyScriptIsFinishedAtOnce) {
  ScriptPlayer player;
  EXPECT_TRUE(player.finished());
  EXPECT_TRUE(player.due(10).empty());
}

}  // namespace
}  // namespace engine::harness
