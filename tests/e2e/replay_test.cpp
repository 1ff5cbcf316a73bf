/*
 * A second thread runs the game while the test's own thread plays it through X events, pacing
 * itself by the trace the game is still writing. After the join the recording is searched for the
 * inputs that should be in it, then replayed and the two traces compared. The other test covers
 * recordings and argument combinations the game must refuse, told apart by exit code.
 */
#include <gtest/gtest.h>

#include <thread>

#include "../engine/render/virtual_display.h"
#include "live_trace.h"
#include "play_helpers.h"
#include "x_session.h"

// A windowed run played by a player at the virtual display, recorded, and replayed headless to
// the same trace, event for event and frame for frame.

namespace e2e {
namespace {

TEST(Replay, ARecordedWindowedRunReplaysHeadlessToTheSameTrace) {
  korvalen::testing::VirtualDisplay display;
  if (!display.available()) GTEST_SKIP() << display.reason();
  XSession x;
  if (!x.available()) GTEST_SKIP() << "no XTest on the display";
  setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
  RunFolder f;
  const auto recording = f.path("run.rec");
  // The script's touches are part of the run as well.
  const auto script = f.write("s.txt", "9.0 touch down\n9.3 touch up\n9.5 ad rewarded ready\n");
  Outcome o;
  // run() blocks until the game exits, so it needs its own thread. The thread writes `o`, which
  // may be read only after the join.
  std::thread game([&] {
    o = run(KORVALEN_GAME,
            {"--seconds", "14", "--data-dir", f.data().string(), "--script", script.string(), "--trace",
             f.path("windowed.jsonl").string(), "--record", recording.string()},
            f.path("out.txt"));
  });
  const unsigned long window = x.waitForGameWindow(10);
  // Without a window the input is skipped, but control still reaches the join: an ASSERT returning
  // earlier would destroy a joinable thread and terminate the whole test program.
  if (window) {
    x.focus(window);
    waitForLevel(f.path("windowed.jsonl"), 30);
    x.press(0x20);  // space: a knife
    waitForKnife(f.path("windowed.jsonl"), 10, 1);
    XSession::pause(1500);
    const auto g = x.geometry(window);
    x.moveTo(g.x + 270, g.y + 600);
    x.button(true);  // the mouse: a longer knife
    XSession::pause(400);
    x.moveTo(g.x + 300, g.y + 620);
    x.button(false);
    XSession::pause(300);
    // The picture keeps its 540 x 960 shape: 700 * 540 / 960 = 393.75, cut to 393. That leaves
    // bars of about 203 pixels on each side, so the click at x = 30 lands on the left one.
    x.resize(window, 800, 700);  // bars left and right, the screen now 393 x 700
    XSession::pause(500);
    x.click(30, 350);  // on a bar: no touch
    XSession::pause(300);
    x.focus(0);  // away and back
    XSession::pause(600);
    x.focus(window);
  }
  game.join();
  ASSERT_NE(window, 0u);
  ASSERT_EQ(o.exitCode, 0) << o.output;
  const std::string recorded = readText(recording);
  EXPECT_NE(recorded.find("[\"key_down\"]"), std::string::npos);
  EXPECT_NE(recorded.find("[\"mouse_down\",270,600]"), std::string::npos) << "the press in the game's own pixels";
  EXPECT_NE(recorded.find("[\"screen\",393,700]"), std::string::npos);
  EXPECT_NE(recorded.find("[\"resume\","), std::string::npos);
  // Measured from the picture's left edge that click would be near 30 - 203 = -173, hence the
  // search for a minus sign.
  EXPECT_EQ(recorded.find("[\"mouse_down\",-"), std::string::npos) << "the click on the bar is nobody's";

  // Neither the script nor the data folder is passed again; the recording alone has to bring back
  // the run.
  const auto replayed =
      run(KORVALEN_GAME, {"--replay", recording.string(), "--trace", f.path("replayed.jsonl").string()},
          f.path("replay.txt"));
  ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
  const std::string windowedTrace = readText(f.path("windowed.jsonl"));
  // Compared as whole texts, so a difference in a single time or in the order of events fails.
  EXPECT_EQ(readText(f.path("replayed.jsonl")), windowedTrace);
  const auto events = readTrace(f.path("windowed.jsonl"));
  int knives = 0;
  for (const auto& e : events) knives += e["event"] == "knife" && e["action"] == "spawn";
  EXPECT_GE(knives, 1) << "the space bar played: " << ::testing::PrintToString(story(events));
}

TEST(Replay, ABrokenRecordingIsABadInputAndAReplayTakesNothingFromTheCommandLine) {
  RunFolder f;
  const auto bad = f.write("bad.rec", "{\"format\":\"something else\"}\n");
  const auto o = run(KORVALEN_GAME, {"--replay", bad.string()}, f.path("out.txt"));
  EXPECT_EQ(o.exitCode, 65) << o.output;
  EXPECT_NE(o.output.find("bad.rec:1"), std::string::npos) << o.output;
  // The recording is the same broken one, so 64 instead of 65 shows that the extra option is
  // refused before the file's content is judged.
  const auto both = run(KORVALEN_GAME, {"--replay", bad.string(), "--seed", "3"}, f.path("out2.txt"));
  EXPECT_EQ(both.exitCode, 64) << both.output;
  const auto headless = run(KORVALEN_GAME, {"--headless", "--record", f.path("r.rec").string()}, f.path("out3.txt"));
  EXPECT_EQ(headless.exitCode, 64) << headless.output;
}

}  // namespace
}  // namespace e2e
