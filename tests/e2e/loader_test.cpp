#include <gtest/gtest.h>

#include <algorithm>

#include "play_helpers.h"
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
  const auto o =
      run(KORVALEN_GAME, {"--headless", "--seconds", "5", "--data-dir", f.data().string(), "--trace", trace.string()},
          f.path("out.txt"));
  ASSERT_EQ(o.exitCode, 0) << o.output;
  const auto events = readTrace(trace);
  const double loader =
      firstTime(events, [](const auto& e) { return e["event"] == "scene" && e["name"] == "Yukleme"; });
  const double game = firstTime(events, [](const auto& e) { return e["event"] == "scene" && e["name"] == "Oyun"; });
  const double level = firstTime(events, [](const auto& e) { return e["event"] == "level"; });
  const double barShown = firstTime(
      events, [](const auto& e) { return e["event"] == "ui" && e["name"] == "YuklemeBari" && e["visible"] == true; });
  const double barHidden = firstTime(events, [&](const auto& e) {
    return e["event"] == "ui" && e["name"] == "YuklemeBari" && e["visible"] == false &&
           e["t"].template get<double>() > barShown;
  });
  EXPECT_EQ(loader, 0);
  // 2 s of waiting and about half a second of fading come first.
  EXPECT_GT(barShown, 2.4);
  EXPECT_LT(barShown, 2.7);
  EXPECT_GE(game, barShown);
  EXPECT_GE(level, game);
  // The bar stays up for the second after the load is done.
  EXPECT_NEAR(barHidden - game, 1.0, 0.05);
  // Then the overlay fades out in about half a second.
  const double faded = firstTime(events, [](const auto& e) {
    return e["event"] == "log" && e["text"] == "SahneYuklemeYonetimi: the overlay has faded out";
  });
  EXPECT_NEAR(faded - barHidden, 0.5, 0.05);
}

// The level starts behind the dark overlay and shows as it fades out: a touch while the overlay
// still hides most of it acts on nothing the player can see, so it grows no knife; one after does.
TEST(Loader, TouchesWhileTheLevelIsHiddenDoNothing) {
  RunFolder f;
  const auto events =
      play(f, "2.8 touch down\n3.0 touch up\n3.7 touch down\n3.8 touch up\n4.0 touch down\n4.2 touch up\n", 5);
  const double level = timeOf(events, "level");
  const double knife = timeOf(events, "knife");
  ASSERT_GT(level, 0);
  ASSERT_LT(level, 2.8) << "the level has started when the first touch comes";
  EXPECT_GE(knife, 4.0) << "no knife while the overlay still hides the level";
  EXPECT_LT(knife, 4.1) << "the touch after the fade acts";
}

// Content broken after the loader has shown: the run must not go on into an empty world.
struct BrokenGameScene {
  const char* name;
  const char* file;  // under content/
  const char* find;  // replaced by `with` once
  const char* with;
  const char* message;
};

void PrintTo(const BrokenGameScene& c, std::ostream* os) { *os << c.name; }

class BrokenGameScenes : public ::testing::TestWithParam<BrokenGameScene> {};

TEST_P(BrokenGameScenes, StopTheRunAsBrokenContent) {
  const auto& p = GetParam();
  RunFolder f;
  const fs::path content = f.path("content");
  fs::copy(fs::path(KORVALEN_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
  std::string text = readText(content / p.file);
  const auto at = text.find(p.find);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, std::string_view(p.find).size(), p.with);
  f.write(std::string("content/") + p.file, text);

  const auto trace = f.path("t.jsonl");
  const auto o = run(KORVALEN_GAME,
                     {"--headless", "--seconds", "6", "--data-dir", f.data().string(), "--content", content.string(),
                      "--trace", trace.string()},
                     f.path("out.txt"));
  EXPECT_EQ(o.exitCode, 66) << o.output;
  const auto events = readTrace(trace);
  const auto error = std::find_if(events.begin(), events.end(), [](const auto& e) { return e["event"] == "error"; });
  ASSERT_NE(error, events.end()) << o.output;
  EXPECT_NE((*error)["text"].get<std::string>().find(p.message), std::string::npos) << (*error)["text"];
  EXPECT_TRUE(std::none_of(events.begin(), events.end(), [](const auto& e) { return e["event"] == "level"; }));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenGameScenes,
    ::testing::Values(BrokenGameScene{"BadJson", "scenes/Oyun.json", "\"objects\"", "\"objects\" x",
                                      "scenes/Oyun.json"},
                      BrokenGameScene{"UnknownField", "scenes/Oyun.json", "\"sonBolumNo\"", "\"sonBolumNumarasi\"",
                                      "has no field 'sonBolumNumarasi'"},
                      BrokenGameScene{"UnknownFieldInTheInterface", "prefabs/ui/Arayuz.json", "\"type\": \"Canvas\"",
                                      "\"type\": \"Canvas\", \"bilinmeyenAlan\": 3", "has no field 'bilinmeyenAlan'"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
