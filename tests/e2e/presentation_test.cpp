/*
 * Runs the game as a child process on the Demo scene and judges it from outside. One run opens a
 * window on a virtual display, saves a screenshot by script and has its colours sampled; the other
 * is headless and is read back through its trace. Both take their input from a script written into
 * the test's own folder.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "../engine/render/virtual_display.h"
#include "engine/render/image.h"
#include "run_helpers.h"

namespace e2e {
namespace {

glm::vec4 pixel(const engine::render::Image& image, int x, int y) {
  // Four bytes a pixel, rows from the top: (270, 20) in an image 540 wide starts at byte (20 * 540
  // + 270) * 4 = 44280. Nothing checks the range, so the size must be asserted first.
  const size_t at = (static_cast<size_t>(y) * image.width + x) * 4;
  return glm::vec4(image.rgba[at], image.rgba[at + 1], image.rgba[at + 2], image.rgba[at + 3]) / 255.0f;
}

TEST(Presentation, AWindowedRunDrawsTheDemoSceneAndSavesItsScreenshot) {
  korvalen::testing::VirtualDisplay display;
  if (!display.available()) GTEST_SKIP() << display.reason();
  RunFolder f;
  const auto shot = f.path("demo.png");
  // Taken at 1 s of a 1.5 s run, so the picture is saved before the game ends.
  const auto script = f.write("s.txt", "1 screenshot " + shot.string() + "\n");
  // The GL driver keeps memory to the end of the process; under the leak checker that is not ours.
  setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
  const auto o =
      run(KORVALEN_GAME,
          {"--scene", "Demo", "--seconds", "1.5", "--data-dir", f.data().string(), "--script", script.string()},
          f.path("out.txt"));
  ASSERT_EQ(o.exitCode, 0) << o.output;
  std::string error;
  const auto image = engine::render::loadPng(shot.string(), &error);
  ASSERT_TRUE(image) << error;
  ASSERT_EQ(image->width, 540);
  ASSERT_EQ(image->height, 960);
  const glm::vec4 panel = pixel(*image, 270, 20);    // the light top panel
  const glm::vec4 button = pixel(*image, 200, 820);  // the green play button
  const glm::vec4 sky = pixel(*image, 20, 300);
  EXPECT_GT(panel.r + panel.g + panel.b, 2.6f);
  EXPECT_GT(button.g, button.r + 0.2f);
  EXPECT_GT(sky.b, sky.r + 0.1f) << "a blue sky";
  // The progress bar is filled 62 % from the left with orange.
  const glm::vec4 filled = pixel(*image, 100, 96);
  // Right of the filled part, where red and blue must be nearly equal; orange would keep them far
  // apart.
  const glm::vec4 empty = pixel(*image, 460, 96);
  EXPECT_GT(filled.r, filled.b + 0.4f);
  EXPECT_LT(std::abs(empty.r - empty.b), 0.15f);
}

TEST(Presentation, AScriptedPressRunsTheBoundHandler) {
  RunFolder f;
  const auto script = f.write("s.txt", "0.5 press IstegeBagliReklamIzledi\n0.7 press NoSuchOperation\n");
  const auto trace = f.path("t.jsonl");
  const auto o = run(KORVALEN_GAME,
                     {"--headless", "--scene", "Demo", "--seconds", "1", "--data-dir", f.data().string(), "--script",
                      script.string(), "--trace", trace.string()},
                     f.path("out.txt"));
  ASSERT_EQ(o.exitCode, 0) << o.output;
  const auto events = readTrace(trace);
  const auto pressed = std::find_if(events.begin(), events.end(), [](const auto& e) {
    return e["event"] == "store" && e["key"] == "IzlenenReklam" && e["value"] == 1;
  });
  // Must stop the test here, since the next line dereferences the iterator.
  ASSERT_NE(pressed, events.end()) << "the button's handler counted the video";
  EXPECT_NEAR((*pressed)["t"].get<double>(), 0.5, 0.05);
  const bool unknown = std::any_of(events.begin(), events.end(), [](const auto& e) {
    return e["event"] == "log" && e["text"].template get<std::string>().find("NoSuchOperation") != std::string::npos;
  });
  EXPECT_TRUE(unknown) << "an unknown operation is reported, not fatal";
}

}  // namespace
}  // namespace e2e
