#include <gtest/gtest.h>

#include <algorithm>

#include "run_helpers.h"

namespace e2e {
namespace {

double firstTime(const std::vector<nlohmann::json>& events, const std::function<bool(const nlohmann::json&)>& match) {
  const auto it = std::find_if(events.begin(), events.end(), match);
  return it == events.end() ? -1 : (*it)["t"].get<double>();
}

TEST(Loader, WaitsFadesLoadsTheGameSceneAndShowsTheBarMeanwhile) {
  RunFolder f;
  const auto trace = f.path("t.jsonl");
  const auto o = run(KORVALEN_GAME,
                     {"--headless", "--seconds", "5", "--data-dir", f.data().string(), "--trace", trace.string()},
                     f.path("out.txt"));
  ASSERT_EQ(o.exitCode, 0) << o.output;
  const auto events = readTrace(trace);
  const double loader = firstTime(events, [](const auto& e) { return e["event"] == "scene" && e["name"] == "Yukleme"; });
  const double game = firstTime(events, [](const auto& e) { return e["event"] == "scene" && e["name"] == "Oyun"; });
  const double level = firstTime(events, [](const auto& e) { return e["event"] == "level"; });
  const double barShown = firstTime(events, [](const auto& e) {
    return e["event"] == "ui" && e["name"] == "YuklemeBari" && e["visible"] == true;
  });
  const double barHidden = firstTime(events, [&](const auto& e) {
    return e["event"] == "ui" && e["name"] == "YuklemeBari" && e["visible"] == false && e["t"].template get<double>() > barShown;
  });
  EXPECT_EQ(loader, 0);
  // 2 s of waiting and about half a second of fading come first.
  EXPECT_GT(barShown, 2.4);
  EXPECT_LT(barShown, 2.7);
  EXPECT_GE(game, barShown);
  EXPECT_GE(level, game);
  // The bar stays up for the second after the load is done.
  EXPECT_NEAR(barHidden - game, 1.0, 0.05);
}

}  // namespace
}  // namespace e2e
