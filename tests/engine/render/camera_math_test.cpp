/*
 * Checks the camera maths on numbers alone and opens no window. Camera settings go through
 * projectionMatrix and viewMatrix, and the product is tested by projecting points with it or by
 * building a Frustum from it. The viewport and shadow tests compare worked pixel and texel
 * numbers. The last test covers FrameDesc, whose camera slots must keep their addresses while
 * cameras are added and be reused after a clear.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/camera_math.h"
#include "engine/render/frame.h"

namespace engine::render {
namespace {

// Does the divide by w that the GPU does after the vertex stage, so results compare with the -1 to
// 1 range. The point must not lie in the plane of a perspective camera, where w is zero.
glm::vec3 clipToNdc(const glm::mat4& m, glm::vec3 p) {
  const glm::vec4 c = m * glm::vec4(p, 1.0f);
  return glm::vec3(c) / c.w;
}

TEST(CameraMathTest, ViewLooksAlongPlusZWithPlusXOnTheRight) {
  Camera camera;
  camera.position = {0, 0, -10};
  const glm::mat4 m = projectionMatrix(camera, 1.0f) * viewMatrix(camera);
  EXPECT_GT(clipToNdc(m, {1, 0, 0}).x, 0.0f);
  EXPECT_GT(clipToNdc(m, {0, 1, 0}).y, 0.0f);
  EXPECT_LT(clipToNdc(m, {0, 0, 0}).z, clipToNdc(m, {0, 0, 10}).z);  // nearer is smaller depth
}

TEST(CameraMathTest, FrustumKeepsWhatIsInViewAndDropsTheRest) {
  Camera camera;
  camera.farPlane = 100.0f;
  const Frustum frustum(projectionMatrix(camera, 0.5625f) * viewMatrix(camera));
  EXPECT_TRUE(frustum.intersectsSphere({0, 0, 10}, 0.5f));
  EXPECT_FALSE(frustum.intersectsSphere({0, 0, -10}, 0.5f));   // behind
  EXPECT_FALSE(frustum.intersectsSphere({0, 0, 150}, 0.5f));   // past the far plane
  EXPECT_FALSE(frustum.intersectsSphere({40, 0, 10}, 1.0f));   // off to the side
  EXPECT_TRUE(frustum.intersectsSphere({4.0f, 0, 10}, 1.0f));  // across the edge
  // A box off to the side whose shadow falls across the view.
  EXPECT_TRUE(frustum.intersectsSweptSphere({40, 0, 10}, 1.0f, {-80, 0, 0}));
  // Swept straight down, the sphere stays at x = 40 and never nears the view; the sweep above runs
  // from x = 40 to x = -40 and crosses it.
  EXPECT_FALSE(frustum.intersectsSweptSphere({40, 0, 10}, 1.0f, {0, -80, 0}));
}

TEST(CameraMathTest, BoundingRadiusCoversAScaledBox) {
  const glm::mat4 world = glm::scale(glm::mat4(1.0f), glm::vec3(2, 4, 4));
  EXPECT_FLOAT_EQ(boxBoundingRadius(world), 3.0f);  // half of the diagonal sqrt(4 + 16 + 16)
}

TEST(CameraMathTest, ViewportPixelsAreClampedToTheTarget) {
  const PixelRect half = viewportPixels({0.0f, 0.5f, 1.0f, 0.5f}, {540, 960});
  EXPECT_EQ(half.x, 0);
  EXPECT_EQ(half.y, 480);
  EXPECT_EQ(half.width, 540);
  EXPECT_EQ(half.height, 480);
  // This rectangle leaves the target on two sides: x runs from 80 to 130 and is cut at 100, y runs
  // from -20 to 30 and is cut at 0, which leaves 20 by 30 pixels.
  const PixelRect outside = viewportPixels({0.8f, -0.2f, 0.5f, 0.5f}, {100, 100});
  EXPECT_EQ(outside.x, 80);
  EXPECT_EQ(outside.y, 0);
  EXPECT_EQ(outside.width, 20);
  EXPECT_EQ(outside.height, 30);
}

TEST(CameraMathTest, ShadowFitHoldsItsFocusAreaAndSnapsToTexels) {
  Camera camera;
  camera.shadowFocus = {10, 2, 0};
  camera.shadowRadius = 20.0f;
  const glm::vec3 light = glm::normalize(glm::vec3(0.4f, -1.0f, 0.3f));
  const ShadowFit fit = fitShadow(camera, 0.5625f, light, 1024);
  EXPECT_NEAR(fit.texelSize, 40.0f / 1024.0f, 1e-5f);
  // The points lie 18 or 19 units from the focus, within the radius of 20.
  for (const glm::vec3 corner :
       {glm::vec3(-8, 2, 0), glm::vec3(28, 2, 0), glm::vec3(10, 2, 18), glm::vec3(10, 21, 0), glm::vec3(10, -17, 0)}) {
    const glm::vec3 p = clipToNdc(fit.viewProjection, corner);
    EXPECT_LE(std::abs(p.x), 1.0f);
    EXPECT_LE(std::abs(p.y), 1.0f);
    EXPECT_GT(p.z, -1.0f);
    EXPECT_LT(p.z, 1.0f);
  }
  // Moving the focus by less than a texel keeps the world's origin on the same texel grid.
  camera.shadowFocus.x += 0.3f * fit.texelSize;
  const ShadowFit moved = fitShadow(camera, 0.5625f, light, 1024);
  // The map is 1024 texels wide and NDC is 2 wide, so a factor of 512 turns NDC into texels.
  const glm::vec2 a = glm::vec2(clipToNdc(fit.viewProjection, {0, 0, 0})) * 512.0f;
  const glm::vec2 b = glm::vec2(clipToNdc(moved.viewProjection, {0, 0, 0})) * 512.0f;
  // Only the part of a texel is compared: the origin may move by whole texels, as from 3.2 to 4.2,
  // but a changed fraction would make shadow edges crawl as the focus moves.
  EXPECT_NEAR(a.x - std::round(a.x), b.x - std::round(b.x), 1e-2f);
  EXPECT_NEAR(a.y - std::round(a.y), b.y - std::round(b.y), 1e-2f);
}

TEST(FrameDescTest, CamerasStayPutAndClearKeepsNothingVisible) {
  FrameDesc frame;
  CameraDesc& first = frame.addCamera();
  first.boxes.resize(10);
  first.addText({}, "+10");
  CameraDesc& second = frame.addCamera();
  second.camera.overInterface = true;
  EXPECT_EQ(&frame.camera(0), &first);  // references survive adding cameras
  EXPECT_EQ(frame.cameraCount(), 2u);
  EXPECT_EQ(first.textOf(first.texts[0].text), "+10");

  frame.ui.text({}, "Altın");
  frame.clear();
  EXPECT_EQ(frame.cameraCount(), 0u);
  EXPECT_TRUE(frame.ui.commands().empty());
  CameraDesc& again = frame.addCamera();
  EXPECT_EQ(&again, &first);  // the slot is reused
  EXPECT_TRUE(again.boxes.empty());
  EXPECT_TRUE(again.texts.empty());
  EXPECT_FALSE(again.camera.overInterface);
}

}  // namespace
}  // namespace engine::render
