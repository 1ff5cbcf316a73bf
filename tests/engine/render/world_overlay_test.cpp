/*
 * Draws pictures, text and a trail in world space and checks them by reading pixels of the
 * rendered image. Each test puts its items into a camera of the fixture's frame_, calls render()
 * and compares colours at chosen points. The textures are destroyed after the last render that
 * uses them.
 */
#include <array>

#include "tests/engine/render/gl_fixture.h"

namespace engine::render::testing {
namespace {

using WorldOverlayTest = GlTest;

TEST_F(WorldOverlayTest, PicturesTextAndTrailsDrawWhereTheyArePlaced) {
  const std::array<std::uint8_t, 4> yellow = {255, 255, 0, 255};
  const TextureId picture = renderer_->createTexture(1, 1, yellow);
  const Camera camera = frontCamera();
  CameraDesc& view = frame_.addCamera(camera);

  WorldPicture billboard;
  billboard.texture = picture;
  billboard.world = glm::translate(glm::mat4(1.0f), glm::vec3(-2.5f, 3, 0));
  billboard.size = {2, 2};
  billboard.billboard = true;
  view.pictures.push_back(billboard);

  WorldText score;
  score.position = {0, -3, 0};
  score.fontSize = 40;
  score.unitsPerPixel = 0.05f;  // two units tall
  score.color = {1, 0, 1, 1};
  view.addText(score, "+10");

  const std::array<glm::vec3, 3> points = {glm::vec3(2, 3, 0), glm::vec3(2, 0, 0), glm::vec3(2, -3, 0)};
  // Start and end share the same green and differ in alpha, so the trail goes from opaque at y = 3
  // to invisible at y = -3.
  view.addTrail(points, 1.0f, {0, 1, 0, 1}, {0, 1, 0, 0});

  const Image image = render();
  EXPECT_EQ(rgb(image, project(camera, {-2.5f, 3, 0})), glm::ivec3(255, 255, 0));
  EXPECT_PRED3(near, rgb(image, project(camera, {2, 2.8f, 0})), glm::ivec3(0, 255, 0), 12);
  EXPECT_PRED3(near, rgb(image, project(camera, {2, -2.9f, 0})), skyPixel(), 6);  // faded, no width

  // The text's ink lies around its anchor and is about two units tall.
  const glm::ivec2 anchor = project(camera, {0, -3, 0});
  // Both bounds start outside the image, so the first matching pixel replaces them. The yellow
  // picture and the green trail fail the colour test, which leaves the text.
  int top = kSize.y, bottom = -1, magenta = 0;
  for (int y = 0; y < kSize.y; ++y) {
    for (int x = 0; x < kSize.x; ++x) {
      const glm::ivec3 c = rgb(image, {x, y});
      if (c.r > 200 && c.g < 60 && c.b > 200) {
        ++magenta;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  EXPECT_GT(magenta, 50);
  EXPECT_LT(top, anchor.y);
  EXPECT_GT(bottom, anchor.y);
  // Rows grow downwards, so the point one unit below the anchor gives a positive pixel count per
  // unit. The ink must stay under the font's 40 * 0.05 = 2 units.
  const float unitPixels = static_cast<float>(project(camera, {0, -4, 0}).y - anchor.y);
  EXPECT_LT(static_cast<float>(bottom - top), 2.0f * unitPixels);
  EXPECT_GT(renderer_->stats().glyphs, 2);
  renderer_->destroyTexture(picture);
}

TEST_F(WorldOverlayTest, OrientedPictureFollowsItsMatrix) {
  const std::array<std::uint8_t, 4> cyan = {0, 255, 255, 255};
  const TextureId picture = renderer_->createTexture(1, 1, cyan);
  const Camera camera = frontCamera();
  WorldPicture wall;
  wall.texture = picture;
  // Turned edge-on to the camera: nothing to see.
  wall.world = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 1, 0));
  wall.size = {4, 4};
  frame_.addCamera(camera).pictures.push_back(wall);
  EXPECT_PRED3(near, rgb(render(), {160, 240}), skyPixel(), 2);
  // Only the matrix changes between the two renders, so it alone turns the picture from invisible
  // to filling this pixel.
  frame_.camera(0).pictures[0].world = glm::mat4(1.0f);
  EXPECT_EQ(rgb(render(), {160, 240}), glm::ivec3(0, 255, 255));
  renderer_->destroyTexture(picture);
}

}  // namespace
}  // namespace engine::render::testing
