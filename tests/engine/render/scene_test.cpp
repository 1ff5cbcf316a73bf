/*
 * Draws whole frames through the GL fixture and checks the pixels that come back. A test adds a
 * camera to the shared frame, fills its boxes and the interface, renders, and only then reads
 * pixels, saves a picture or looks at the statistics. Interface rectangles and image pixels both
 * count from the top left. The last suite repeats the drawing on a GLES context.
 */
#include <array>
#include <filesystem>

#include "tests/engine/render/gl_fixture.h"
#include "tests/support/temp_folder.h"

namespace engine::render::testing {
namespace {

using SceneTest = GlTest;

TEST_F(SceneTest, DrawsSkyBoxInterfaceAndTextWhereExpected) {
  CameraDesc& view = frame_.addCamera(frontCamera());
  view.boxes.push_back(box({0, 0, 0}, {2, 2, 2}, {1, 0, 0, 1}, 1.0f));
  frame_.ui.rect({.rect = {10, 10, 40, 30}, .color = {0, 1, 0, 1}});
  frame_.ui.text({.position = {20, 400}, .size = 32, .color = {1, 1, 1, 1}}, "Merhaba");

  const Image image = render();
  // The size comes first and stops the test if wrong, since the pixel positions below rely on it.
  ASSERT_EQ(image.width, kSize.x);
  ASSERT_EQ(image.height, kSize.y);
  EXPECT_EQ(rgb(image, {160, 240}), glm::ivec3(255, 0, 0));
  EXPECT_EQ(rgb(image, {20, 20}), glm::ivec3(0, 255, 0));
  EXPECT_PRED3(near, rgb(image, {300, 20}), skyPixel(), 2);
  EXPECT_PRED3(near, rgb(image, {160, 100}), skyPixel(), 2);

  // The ink starts at the left edge and fills the measured advance, less the last bearing.
  const TextSize size = fonts_->measure("Merhaba", 32);
  // These start values fail the checks below if no ink is found. Only pixels with red above 200
  // count, so faint glyph edges are left out and the checks allow some slack.
  int left = kSize.x, right = -1;
  for (int y = 400; y < 400 + static_cast<int>(size.height); ++y) {
    for (int x = 0; x < kSize.x; ++x) {
      if (rgb(image, {x, y}).r > 200) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  EXPECT_NEAR(left, 20, 4);
  // The last ink column plus one is the end of the ink, and the text begins at x = 20: a last
  // column of 139 would mean a width of 120.
  EXPECT_LE(right + 1 - 20, size.width + 1);
  EXPECT_GE(right + 1 - 20, size.width - 10);
}

TEST_F(SceneTest, ScreenshotIsAReadablePngTheRightWayUp) {
  frame_.addCamera(frontCamera());
  // Marks one corner only, so a picture saved upside down would show yellow at the bottom.
  frame_.ui.rect({.rect = {0, 0, 20, 20}, .color = {1, 1, 0, 1}});
  renderer_->render(frame_, kSize);
  const korvalen::test::TempFolder folder;
  const auto path = folder / "screenshot.png";
  std::string error;
  ASSERT_TRUE(renderer_->saveScreenshot(path.string(), &error)) << error;
  const auto loaded = loadPng(path.string(), &error);
  ASSERT_TRUE(loaded.has_value()) << error;
  const Image direct = renderer_->readPixels();
  EXPECT_EQ(loaded->width, direct.width);
  EXPECT_EQ(loaded->height, direct.height);
  // PNG loses nothing, so the file must match the same frame's pixels byte for byte.
  EXPECT_EQ(loaded->rgba, direct.rgba);
  EXPECT_EQ(rgb(*loaded, {5, 5}), glm::ivec3(255, 255, 0));
  EXPECT_NE(rgb(*loaded, {5, kSize.y - 5}), glm::ivec3(255, 255, 0));
}

TEST_F(SceneTest, SavingToAnUnwritablePlaceFailsWithAReason) {
  frame_.addCamera(frontCamera());
  // A frame is drawn first so that the bad path is what makes saving fail.
  renderer_->render(frame_, kSize);
  std::string error;
  EXPECT_FALSE(renderer_->saveScreenshot("/nonexistent-folder/shot.png", &error));
  EXPECT_FALSE(error.empty());
}

// Phones have GLES 3.0: every shader must build and draw there too.
class GlesSceneTest : public GlTest {
 protected:
  // Hides the base fixture's suite set-up, so this suite starts its own context, which the test
  // then confirms is GLES.
  static void SetUpTestSuite() { start(true); }
};

TEST_F(GlesSceneTest, EveryPassDrawsOnGles) {
  ASSERT_TRUE(window_->isGles());
  frame_.environment.shadows.enabled = true;
  frame_.environment.sky.clouds.count = 20;
  frame_.environment.sky.sunDirection = {0, 0.2f, 1};
  CameraDesc& view = frame_.addCamera(frontCamera());
  view.boxes.push_back(box({0, 0, 0}, {2, 2, 2}, {1, 0, 0, 1}, 1.0f));
  view.boxes.push_back(box({0, -2, 0}, {8, 1, 8}, {0.5f, 0.5f, 0.5f, 0.6f}, 0.0f));
  view.addText({}, "+10");
  const std::array<glm::vec3, 2> trail = {glm::vec3(-2, 0, 0), glm::vec3(-2, 2, 0)};
  view.addTrail(trail, 0.5f, {1, 1, 1, 1}, {1, 1, 1, 0});
  frame_.ui.rect({.rect = {10, 10, 40, 30}, .color = {0, 1, 0, 1}, .radius = 8});
  frame_.ui.image({.rect = {60, 10, 40, 40}, .fill = FillMode::Radial, .fillAmount = 0.5f});
  frame_.ui.text({.position = {20, 400}, .size = 32}, "Şef");
  const Image image = render();
  EXPECT_EQ(rgb(image, {160, 240}), glm::ivec3(255, 0, 0));
  // The middle of the rectangle, well clear of its rounded corners.
  EXPECT_EQ(rgb(image, {30, 25}), glm::ivec3(0, 255, 0));
  // Few pixels are checked, so the count catches a pass that silently draws nothing.
  EXPECT_GE(renderer_->stats().drawCalls, 7);
}

}  // namespace
}  // namespace engine::render::testing
