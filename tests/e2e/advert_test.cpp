#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "../engine/render/virtual_display.h"
#include "engine/render/image.h"
#include "play_helpers.h"
#include "x_session.h"

// The house adverts of a windowed run, under a virtual display: what they look like, and a
// continue on the lose panel won by watching the video with the mouse.

namespace e2e {
namespace {

// Touches wait for the level to show, after the loader's fade; a windowed run under load may take
// a few frames longer to open the level, hence a second to spare.
constexpr const char* kOlum = "5.0 touch down\n5.4 touch up\n7.5 touch down\n7.9 touch up\n";

// The start platform, nothing, and the finish far away: the second knife topples the chef off.
void ucurum(const RunFolder& f) {
  copyContent(f);
  writeLevel(f, 1, {{"BaslangicPlatformu", 0}, {"BitisPlatformu", 90}});
}

glm::vec3 pixel(const engine::render::Image& image, int x, int y) {
  const size_t at = (static_cast<size_t>(y) * image.width + x) * 4;
  return glm::vec3(image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]) / 255.0f;
}

engine::render::Image screenshot(const fs::path& file) {
  std::string error;
  auto image = engine::render::loadPng(file.string(), &error);
  if (!image) throw std::runtime_error(file.string() + ": " + error);
  // Kept beside the build for a look by eye.
  const fs::path keep = fs::path(KORVALEN_BINARY_DIR) / "tests" / "e2e" / "advert_screens";
  fs::create_directories(keep);
  fs::copy_file(file, keep / file.filename(), fs::copy_options::overwrite_existing);
  return *image;
}

// The trace of a run still going: a line being written is left for later.
std::vector<nlohmann::json> traceSoFar(const fs::path& file) {
  std::vector<nlohmann::json> events;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    auto e = nlohmann::json::parse(line, nullptr, false);
    if (e.is_discarded()) break;
    events.push_back(std::move(e));
  }
  return events;
}

double adTime(const std::vector<nlohmann::json>& events, const std::string& op) {
  for (const auto& e : events) {
    if (e["event"] == "ad" && e["op"] == op) return e["t"];
  }
  return -1;
}

TEST(ScriptedAdverts, TheScriptsFullScreenOffersAreAnsweredHeadless) {
  RunFolder f;
  const auto trace = f.path("t.jsonl");
  const auto script = f.write("s.txt", "0.5 ad interstitial ready\n0.6 ad interstitial none\n0.7 ad banner ready\n");
  const auto o = run(KORVALEN_GAME,
                     {"--headless", "--seconds", "1", "--data-dir", f.data().string(), "--script", script.string(),
                      "--trace", trace.string()},
                     f.path("out.txt"));
  ASSERT_EQ(o.exitCode, 0) << o.output;
  for (const auto& e : readTrace(trace)) {
    EXPECT_FALSE(e["event"] == "log" &&
                 e["text"].get<std::string>().find("nothing in this run answers") != std::string::npos)
        << e.dump();
  }
}

class WindowedAdverts : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!display.available()) GTEST_SKIP() << display.reason();
    // The GL driver keeps memory to the end of the process; under the leak checker that is not ours.
    setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
    // Windowed runs ask for consent where regulation applies; these are about the adverts.
    setenv("KORVALEN_PRIVACY_REGULATION", "0", 1);
  }
  void TearDown() override { unsetenv("KORVALEN_PRIVACY_REGULATION"); }
  Outcome windowed(const std::vector<std::string>& extra) {
    std::vector<std::string> args{"--data-dir", f.data().string(), "--content", f.path("content").string(),
                                  "--trace",    trace.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return run(KORVALEN_GAME, args, f.path("out.txt"));
  }

  korvalen::testing::VirtualDisplay display;
  RunFolder f;
  fs::path trace = f.path("t.jsonl");
};

TEST_F(WindowedAdverts, TheBannerAndARewardedVideoWithItsCountdownAndThenItsCloseButton) {
  ucurum(f);
  const std::string script = std::string(kOlum) + "5 screenshot " + f.path("banner.png").string() +
                             "\n12.1 press ReklamIzleDevamEt\n14.1 screenshot " + f.path("video.png").string() +
                             "\n17.9 screenshot " + f.path("video_over.png").string() + "\n";
  const auto o = windowed({"--seconds", "18.5", "--script", f.write("s.txt", script).string()});
  ASSERT_EQ(o.exitCode, 0) << o.output;
  const auto events = readTrace(trace);
  EXPECT_GT(adTime(events, "banner_show"), 0) << "the level start showed the banner";
  EXPECT_LT(adTime(events, "banner_show"), 5);
  EXPECT_NEAR(adTime(events, "rewarded_show"), 12.1, 0.1) << "a local video was ready on the lose panel";

  const auto banner = screenshot(f.path("banner.png"));
  const glm::vec3 strip = pixel(banner, 200, 952);
  const glm::vec3 play = pixel(banner, 430, 926);
  EXPECT_LT(strip.r + strip.g + strip.b, 0.6f) << "the dark strip at the bottom edge";
  EXPECT_GT(strip.b, strip.r);
  EXPECT_GT(play.g, play.r + 0.3f) << "its green play button";

  // Two seconds in: the countdown's ring and the progress bar two fifths along.
  const auto video = screenshot(f.path("video.png"));
  const glm::vec3 top = pixel(video, 270, 10);
  const glm::vec3 done = pixel(video, 100, 764);
  const glm::vec3 left = pixel(video, 400, 764);
  EXPECT_LT(top.r + top.g + top.b, 0.1f) << "black around the video";
  EXPECT_GT(done.r, 0.9f);
  EXPECT_LT(done.b, 0.4f) << "yellow where it has played";
  EXPECT_GT(left.b, 0.3f) << "not yet where it has still to play";
  const glm::vec3 ring = pixel(video, 461, 56);
  EXPECT_GT(ring.r + ring.g, 1.6f) << "the countdown ring's yellow, on its left: it empties clockwise from the top";
  const glm::vec3 skip = pixel(video, 40, 56);
  EXPECT_GT(skip.r, 0.1f) << "a way out early, top left";

  const auto over = screenshot(f.path("video_over.png"));
  const glm::vec3 bar = pixel(over, 400, 764);
  const glm::vec3 close = pixel(over, 470, 56);
  const glm::vec3 cross = pixel(over, 488, 56);
  EXPECT_LT(bar.b, 0.4f) << "played to the end";
  EXPECT_LT(close.r + close.g + close.b, 0.9f) << "the dark close button";
  EXPECT_GT(cross.r + cross.g + cross.b, 2.4f) << "its white cross";
}

TEST_F(WindowedAdverts, AFullScreenAdvertWithItsCloseButton) {
  copyContent(f);
  // A bare scene with the bridge and a button that asks it for a full-screen advert.
  f.write("content/scenes/ReklamDeneme.json", R"({"objects": [
    {"template": "servisler/ReklamYonetimi"},
    {"name": "Kamera", "position": [0, 2, -10], "components": [{"type": "Camera"}]},
    {"name": "Arayuz", "components": [{"type": "Canvas"}], "children": [
      {"name": "GecisDugme", "components": [{"type": "UiRect", "size": [300, 96]}, {"type": "Image"},
        {"type": "Button", "onClick": [{"target": "ReklamYonetimi", "method": "ShowInterstitial"}]}]}]}]})");
  const std::string script = "1 press ShowInterstitial\n2.5 press ShowInterstitial\n3 screenshot " +
                             f.path("interstitial.png").string() + "\n";
  const auto o =
      windowed({"--scene", "ReklamDeneme", "--seconds", "3.3", "--script", f.write("s.txt", script).string()});
  ASSERT_EQ(o.exitCode, 0) << o.output;
  const auto events = readTrace(trace);
  EXPECT_NEAR(adTime(events, "interstitial_show"), 2.5, 0.1) << "not before it had loaded";
  const auto image = screenshot(f.path("interstitial.png"));
  const glm::vec3 action = pixel(image, 200, 830);
  const glm::vec3 card = pixel(image, 60, 780);
  const glm::vec3 close = pixel(image, 470, 56);
  EXPECT_GT(action.r, action.b + 0.6f) << "the orange play button";
  EXPECT_GT(card.r + card.g + card.b, 2.7f) << "on a light card";
  EXPECT_LT(close.r + close.g + close.b, 0.9f) << "the dark close button";
}

// Waits up to `seconds` for the running game's trace to show what `seen` looks for.
bool waitFor(const fs::path& trace, double seconds, const std::function<bool(const nlohmann::json&)>& seen) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    for (const auto& e : traceSoFar(trace)) {
      if (seen(e)) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

TEST_F(WindowedAdverts, TheLosePanelsContinueIsWonByWatchingTheVideoWithTheMouse) {
  XSession mouse;
  if (!mouse.available()) GTEST_SKIP() << "no XTest on the display";
  ucurum(f);
  // The window is 540 x 960, centred on the 1024 x 1024 screen of the virtual display.
  constexpr int kLeft = (1024 - 540) / 2;
  constexpr int kTop = (1024 - 960) / 2;
  Outcome o;
  const auto recording = f.path("run.rec");
  std::thread game([&] {
    o = windowed({"--seconds", "30", "--script", f.write("s.txt", kOlum).string(), "--record", recording.string()});
  });
  const bool offered = waitFor(trace, 20, [](const auto& e) {
    return e["event"] == "ui" && e["name"] == "kaybetmeReklamBolumu" && e["visible"] == true;
  });
  if (offered) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    mouse.click(kLeft + 270, kTop + 530);  // "CONTINUE"
  }
  const bool showing =
      offered && waitFor(trace, 5, [](const auto& e) { return e["event"] == "ad" && e["op"] == "rewarded_show"; });
  if (showing) {
    mouse.click(kLeft + 488, kTop + 56);  // the countdown: not a close button yet
    std::this_thread::sleep_for(std::chrono::milliseconds(5500));
    mouse.click(kLeft + 488, kTop + 56);  // now it is
  }
  game.join();
  ASSERT_EQ(o.exitCode, 0) << o.output;
  ASSERT_TRUE(offered) << "the lose panel offered a continue";
  ASSERT_TRUE(showing) << "the click started the video";
  const auto events = readTrace(trace);
  const double complete = adTime(events, "rewarded_complete");
  ASSERT_GT(complete, 0) << "closed at the end, the video counts as watched";
  EXPECT_GT(complete - adTime(events, "rewarded_show"), 5.0);
  EXPECT_EQ(adTime(events, "rewarded_dismiss"), -1);
  EXPECT_EQ(lastStored(events, "IzlenenReklam"), 1);
  EXPECT_EQ(count(after(events, complete), "finish"), 1) << "the chef went on from the blocks ahead and finished";

  // The clicks on the advert are part of the recording: a headless replay watches the same video.
  const auto replayed =
      run(KORVALEN_GAME, {"--replay", recording.string(), "--trace", f.path("replayed.jsonl").string()},
          f.path("replay.txt"));
  ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
  EXPECT_EQ(readText(f.path("replayed.jsonl")), readText(trace));
}

}  // namespace
}  // namespace e2e
