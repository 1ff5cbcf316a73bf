#include "tests/engine/render/gl_fixture.h"

namespace engine::render::testing {
namespace {

using BudgetTest = GlTest;

// Thousands of boxes, pictures and text still take a handful of draw calls, and boxes out of
// view are not drawn at all.
TEST_F(BudgetTest, ThousandsOfBoxesTakeAFewDrawCalls) {
  frame_.environment.shadows.enabled = true;
  frame_.environment.sky.clouds.count = 8;
  CameraDesc& view = frame_.addCamera(frontCamera());
  for (int i = 0; i < 5000; ++i) {
    const glm::vec3 p((i % 50) * 0.14f - 3.5f, (i / 50 % 10) * 0.2f - 1.0f, (i / 500) * 0.2f);
    BoxInstance b = box(p, glm::vec3(0.15f), {0.9f, 0.5f, 0.2f, i % 10 == 0 ? 0.5f : 1.0f}, 0.0f);
    view.boxes.push_back(b);
  }
  for (int i = 0; i < 300; ++i) {  // behind the camera
    view.boxes.push_back(box({0, 0, -20.0f - i}, glm::vec3(1), {1, 1, 1, 1}, 0.0f));
  }
  WorldText text;
  view.addText(text, "+10");
  frame_.ui.text({.position = {10, 10}, .size = 20}, "Bölüm 3");
  frame_.ui.rect({.rect = {10, 40, 100, 10}, .radius = 5});

  renderer_->render(frame_, kSize);
  const FrameStats& stats = renderer_->stats();
  EXPECT_EQ(stats.boxesSubmitted, 5300);
  EXPECT_EQ(stats.boxesDrawn, 5000);
  EXPECT_GE(stats.shadowCasters, 5000);
  // Shadow map, opaque, sky, clouds, translucent, world text, interface.
  EXPECT_LE(stats.drawCalls, 8);
}

// A frame described the same way twice looks the same: nothing carries over between frames.
TEST_F(BudgetTest, RefilledFrameDrawsTheSamePicture) {
  const auto fill = [&] {
    frame_.clear();
    CameraDesc& view = frame_.addCamera(frontCamera());
    view.boxes.push_back(box({1, 0, 0}, {2, 2, 2}, {0.3f, 0.6f, 0.9f, 1}, 0.0f));
    view.addText({}, "+5");
    frame_.ui.text({.position = {10, 10}, .size = 20}, "ğüşıöç");
  };
  fill();
  const Image first = render();
  fill();
  EXPECT_EQ(render().rgba, first.rgba);
}

}  // namespace
}  // namespace engine::render::testing
