// Pictures shown smaller than they are sample the mipmap levels that the texture table makes
// itself when it uploads them.

#include <vector>

#include "tests/engine/render/gl_fixture.h"

namespace engine::render::testing {
namespace {

struct ShrinkCase {
  const char* name;
  glm::ivec2 size;   // of the picture
  glm::ivec2 drawn;  // on screen
  bool seeThrough;   // every other pixel transparent instead of blue
};

void PrintTo(const ShrinkCase& c, std::ostream* os) { *os << c.name; }

class MipmapTest : public GlTest, public ::testing::WithParamInterface<ShrinkCase> {};

// Red and blue (or transparent) pixels in a one-pixel checker: any level but the full one is an
// even mix of the two.
std::vector<std::uint8_t> checker(glm::ivec2 size, bool seeThrough) {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < size.y; ++y) {
    for (int x = 0; x < size.x; ++x) {
      const bool red = (x + y) % 2 == 0;
      const glm::u8vec4 c =
          red ? glm::u8vec4(255, 0, 0, 255) : (seeThrough ? glm::u8vec4(0, 0, 0, 0) : glm::u8vec4(0, 0, 255, 255));
      rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    }
  }
  return rgba;
}

TEST_P(MipmapTest, APictureDrawnSmallShowsTheMeanOfItsPixels) {
  const ShrinkCase& c = GetParam();
  const TextureId id = renderer_->createTexture(c.size.x, c.size.y, checker(c.size, c.seeThrough));
  ASSERT_TRUE(id);
  frame_.addCamera(frontCamera());
  frame_.ui.image({.rect = {0, 0, static_cast<float>(c.drawn.x), static_cast<float>(c.drawn.y)}, .texture = id});
  const Image image = render();
  const glm::ivec3 expected = c.seeThrough ? (glm::ivec3(255, 0, 0) + skyPixel()) / 2 : glm::ivec3(128, 0, 128);
  // An incomplete chain of levels samples black; without levels, the full picture shows through
  // as stray red and blue.
  for (int y = 1; y + 1 < c.drawn.y; ++y) {
    for (int x = 1; x + 1 < c.drawn.x; ++x) {
      ASSERT_PRED3(near, rgb(image, {x, y}), expected, 12) << "at " << x << ", " << y;
    }
  }
  renderer_->destroyTexture(id);
}

INSTANTIATE_TEST_SUITE_P(Pictures, MipmapTest,
                         ::testing::Values(ShrinkCase{"Square", {128, 128}, {15, 15}, false},
                                           ShrinkCase{"OddSides", {90, 38}, {11, 4}, false},
                                           ShrinkCase{"HalfTransparent", {64, 64}, {7, 7}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::render::testing
