/*
 * Checks which services start with the game by counting the log lines and scene changes in its
 * trace. The headless tests share play(), which runs the game for five seconds and pairs its
 * outcome with the parsed events; they differ only in the `--offline` option. The windowed test
 * starts the game itself, with the session bus address pointing nowhere.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../engine/render/virtual_display.h"
#include "run_helpers.h"

namespace e2e {
namespace {

using nlohmann::json;

constexpr const char* kAnalyticsReady = "AnalitikBaslatici: the analytics service is ready";

// Counts the events of one kind whose `key` equals `field`. An event lacking the key yields null,
// which matches none of the strings asked for here, so it is passed over instead of throwing.
long count(const std::vector<json>& events, const char* kind, const json& field, const char* key = "text") {
  return std::count_if(events.begin(), events.end(),
                       [&](const json& e) { return e["event"] == kind && e.value(key, json()) == field; });
}

struct Played {
  Outcome outcome;
  std::vector<json> events;
};

// The loader, then the game scene and its level.
Played play(const RunFolder& f, std::vector<std::string> extra) {
  std::vector<std::string> args{
      "--headless", "--seconds", "5", "--data-dir", f.data().string(), "--trace", f.path("t.jsonl").string()};
  // Extra options follow the common ones, so a test states only what sets it apart.
  args.insert(args.end(), extra.begin(), extra.end());
  Played p{run(KORVALEN_GAME, args, f.path("out.txt")), {}};
  // run() returns after the game has ended, so the trace is complete by now.
  p.events = readTrace(f.path("t.jsonl"));
  return p;
}

TEST(StartUpServices, WithInternetAnalyticsStartsOnceAndEachSceneReportsTheActivation) {
  RunFolder f;
  const auto p = play(f, {});
  ASSERT_EQ(p.outcome.exitCode, 0) << p.outcome.output;
  // Asserted first because the counts below include the game scene's share; without that scene
  // they would say nothing about it.
  ASSERT_EQ(count(p.events, "scene", "Oyun", "name"), 1) << "the game scene was reached";
  EXPECT_EQ(count(p.events, "log", kAnalyticsReady), 1) << "the game scene's copy gives way";
  EXPECT_EQ(count(p.events, "log", "social SDK: initialised"), 1);
  EXPECT_EQ(count(p.events, "log", "social SDK: app activated"), 2) << "the loader's and the game scene's";
}

TEST(StartUpServices, WithoutInternetAnalyticsIsNotStartedAndTheGamePlaysOn) {
  RunFolder f;
  const auto p = play(f, {"--offline"});
  ASSERT_EQ(p.outcome.exitCode, 0) << p.outcome.output;
  EXPECT_EQ(count(p.events, "log", kAnalyticsReady), 0);
  // The trace count above rules out one exact sentence; this rules out any mention of the word in
  // the console output.
  EXPECT_EQ(p.outcome.output.find("analytics"), std::string::npos) << p.outcome.output;
  EXPECT_EQ(count(p.events, "scene", "Oyun", "name"), 1);
  EXPECT_TRUE(std::any_of(p.events.begin(), p.events.end(), [](const json& e) { return e["event"] == "level"; }));
  EXPECT_EQ(count(p.events, "log", "social SDK: app activated"), 2) << "the social SDK needs no internet to start";
}

TEST(StartUpServices, AWindowedRunWithoutADesktopNotificationServiceRunsAsUsual) {
  korvalen::testing::VirtualDisplay display;
  if (!display.available()) GTEST_SKIP() << display.reason();
  // Set in the test's own environment, which the game inherits through the shell. It stays set for
  // later runs in the same process.
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/korvalen-bus", 1);
  setenv("LSAN_OPTIONS", "detect_leaks=0", 1);  // the GL driver's memory, kept to the end
  RunFolder f;
  const auto trace = f.path("t.jsonl");
  // No `--headless` here, and 3.5 s must be enough to get past the loader, as the scene count
  // below requires.
  const auto o =
      run(KORVALEN_GAME, {"--seconds", "3.5", "--offline", "--data-dir", f.data().string(), "--trace", trace.string()},
          f.path("out.txt"));
  ASSERT_EQ(o.exitCode, 0) << o.output;
  const auto events = readTrace(trace);
  EXPECT_EQ(count(events, "scene", "Oyun", "name"), 1);
  EXPECT_EQ(count(events, "log", kAnalyticsReady), 0);
}

}  // namespace
}  // namespace e2e
