/*
 * Checks the interface commands by their pixels: fills, rounded shapes, clipping, blending,
 * pictures and aligned text, and finally how well they batch. Commands are queued on frame_.ui in
 * drawing order and take effect at the next render, so a texture must live until then. Where the
 * sky should show through, its pixel is the reference colour.
 */
#include <array>

#include "tests/engine/render/gl_fixture.h"

namespace engine::render::testing {
namespace {

using UiTest = GlTest;

// Covers x 60 to 260 and y 100 to 300, which is 40000 pixels.
constexpr Rect kSquare{60, 100, 200, 200};
// The tint's green of 0.5 comes to 127.5, which may land on either side, so comparisons allow a
// difference of 2.
const glm::ivec3 kFill(255, 128, 0);

// Which quarter of the square a fill covers: top-left, top-right, bottom-left, bottom-right.
struct FillCase {
  const char* name;
  FillMode mode;
  // May go past 1: an amount of 3 must look the same as a full picture.
  float amount;
  // For radial fills a part of a turn, with 0 at the top and 0.5 at the bottom. Horizontal fills
  // start at the left for 0 and at the right for 1, vertical ones at the bottom for 0 and at the
  // top for 1.
  float origin;
  // Matters to the radial cases: a quarter from the top covers the top right clockwise and the top
  // left anticlockwise.
  bool clockwise;
  std::array<bool, 4> covered;
  float share;  // of the square's pixels
};

TEST_F(UiTest, FillsCoverTheExpectedPartOfTheImage) {
  const FillCase cases[] = {
      {"radial half from the top", FillMode::Radial, 0.5f, 0.0f, true, {false, true, false, true}, 0.5f},
      {"radial quarter", FillMode::Radial, 0.25f, 0.0f, true, {false, true, false, false}, 0.25f},
      {"radial quarter anticlockwise", FillMode::Radial, 0.25f, 0.0f, false, {true, false, false, false}, 0.25f},
      {"radial half from the bottom", FillMode::Radial, 0.5f, 0.5f, true, {true, false, true, false}, 0.5f},
      {"radial full", FillMode::Radial, 1.0f, 0.0f, true, {true, true, true, true}, 1.0f},
      {"radial empty", FillMode::Radial, 0.0f, 0.0f, true, {false, false, false, false}, 0.0f},
      {"horizontal from the left", FillMode::Horizontal, 0.5f, 0.0f, true, {true, false, true, false}, 0.5f},
      {"horizontal from the right", FillMode::Horizontal, 0.5f, 1.0f, true, {false, true, false, true}, 0.5f},
      {"vertical from the bottom", FillMode::Vertical, 0.5f, 0.0f, true, {false, false, true, true}, 0.5f},
      {"vertical from the top", FillMode::Vertical, 0.5f, 1.0f, true, {true, true, false, false}, 0.5f},
      {"beyond full", FillMode::Horizontal, 3.0f, 0.0f, true, {true, true, true, true}, 1.0f},
  };
  // The middle of each quarter, 50 pixels from the square's sides, so soft edges do not reach
  // these points.
  const std::array<glm::ivec2, 4> quarters = {glm::ivec2(110, 150), glm::ivec2(210, 150), glm::ivec2(110, 250),
                                              glm::ivec2(210, 250)};
  for (const FillCase& c : cases) {
    // The frame is shared by all the cases. Without a fresh start each picture would lie on top of
    // the one before.
    frame_.clear();
    frame_.environment = plainEnvironment();
    frame_.addCamera(frontCamera());
    frame_.ui.image({.rect = kSquare,
                     .tint = {1, 0.5f, 0, 1},
                     .fill = c.mode,
                     .fillAmount = c.amount,
                     .fillOrigin = c.origin,
                     .clockwise = c.clockwise});
    const Image image = render();
    for (std::size_t q = 0; q < 4; ++q) {
      // Compares both ways: a quarter that should be empty fails if it has the fill's colour.
      EXPECT_EQ(near(rgb(image, quarters[q]), kFill, 2), c.covered[q]) << c.name << ", quarter " << q;
    }
    int filled = 0;
    for (int y = 100; y < 300; ++y) {
      // The wider tolerance of 40 also counts edge pixels that are only slightly blended.
      for (int x = 60; x < 260; ++x) filled += near(rgb(image, {x, y}), kFill, 40) ? 1 : 0;
    }
    // The slack of 0.02 is 800 pixels, or four columns of the square.
    EXPECT_NEAR(filled / 40000.0f, c.share, 0.02f) << c.name;
  }
}

TEST_F(UiTest, RoundedCornersAndRingsLeaveTheirOutsideUntouched) {
  frame_.addCamera(frontCamera());
  frame_.ui.rect({.rect = {20, 20, 100, 60}, .color = {1, 1, 1, 1}, .radius = 20});
  // A radius of half the side makes a circle around (200, 70), and the border keeps only distances
  // 44 to 50 from there. The point (153, 70) is 47 away and so on the ring.
  frame_.ui.rect({.rect = {150, 20, 100, 100}, .color = {1, 1, 1, 1}, .radius = 50, .border = 6});
  const Image image = render();
  // The corner's circle is centred at (40, 40) with radius 20; this pixel is about 25 away from it
  // and so outside the shape.
  EXPECT_PRED3(near, rgb(image, {22, 22}), skyPixel(), 2);  // cut corner
  EXPECT_EQ(rgb(image, {70, 50}), glm::ivec3(255));
  EXPECT_EQ(rgb(image, {22, 50}), glm::ivec3(255));          // straight edge keeps its pixels
  EXPECT_PRED3(near, rgb(image, {200, 70}), skyPixel(), 2);  // inside the ring
  EXPECT_EQ(rgb(image, {153, 70}), glm::ivec3(255));         // on the ring
}

TEST_F(UiTest, ClipLimitsWhatFollowsUntilLifted) {
  frame_.addCamera(frontCamera());
  frame_.ui.clip({0, 0, 100, 100});
  frame_.ui.rect({.rect = {50, 50, 100, 100}, .color = {1, 0, 0, 1}});
  frame_.ui.unclip();
  frame_.ui.rect({.rect = {50, 200, 100, 100}, .color = {0, 1, 0, 1}});
  const Image image = render();
  EXPECT_EQ(rgb(image, {75, 75}), glm::ivec3(255, 0, 0));
  // Inside the red rectangle, which runs to 150, but past the clip, which ends at 100.
  EXPECT_PRED3(near, rgb(image, {125, 125}), skyPixel(), 2);
  EXPECT_EQ(rgb(image, {125, 250}), glm::ivec3(0, 255, 0));
}

TEST_F(UiTest, LaterCommandsDrawOverEarlierOnesWithAlpha) {
  frame_.addCamera(frontCamera());
  frame_.ui.rect({.rect = {0, 0, 100, 100}, .color = {1, 0, 0, 1}});
  frame_.ui.rect({.rect = {0, 0, 100, 100}, .color = {0, 0, 1, 0.5f}});
  // Half of the blue lies over half of the red, 127.5 each, and the tolerance takes up the
  // rounding.
  EXPECT_PRED3(near, rgb(render(), {50, 50}), glm::ivec3(128, 0, 127), 2);
}

// A 2x2 picture: red, green / blue, white, drawn without smoothing.
std::array<std::uint8_t, 16> checker() { return {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}; }

TEST_F(UiTest, PicturesKeepTheirPixelsTopRowFirst) {
  const auto pixels = checker();
  // Smoothing is off so that each of the four pixels fills a flat 50 by 50 patch, and the patch
  // centres at 25 and 75 read exact colours.
  const TextureId id = renderer_->createTexture(2, 2, pixels, {.smooth = false, .mipmaps = false});
  ASSERT_TRUE(id);
  EXPECT_EQ(renderer_->textureSize(id), glm::ivec2(2, 2));
  frame_.addCamera(frontCamera());
  frame_.ui.image({.rect = {0, 0, 100, 100}, .texture = id});
  frame_.ui.image({.rect = {100, 0, 100, 100}, .texture = id, .tint = {1, 1, 1, 0.5f}});
  const Image image = render();
  EXPECT_EQ(rgb(image, {25, 25}), glm::ivec3(255, 0, 0));
  EXPECT_EQ(rgb(image, {75, 25}), glm::ivec3(0, 255, 0));
  EXPECT_EQ(rgb(image, {25, 75}), glm::ivec3(0, 0, 255));
  EXPECT_EQ(rgb(image, {75, 75}), glm::ivec3(255, 255, 255));
  // The tint's alpha of 0.5 applies to the picture as well, leaving half red and half sky.
  EXPECT_PRED3(near, rgb(image, {125, 25}), (glm::ivec3(255, 0, 0) + skyPixel()) / 2, 2);
  renderer_->destroyTexture(id);
}

TEST_F(UiTest, DestroyedOrBadPicturesDrawNothing) {
  const auto pixels = checker();
  const TextureId old = renderer_->createTexture(2, 2, pixels);
  renderer_->destroyTexture(old);
  const TextureId reused = renderer_->createTexture(2, 2, pixels);  // may take the old slot
  // Even in the same slot the new picture needs a new id, or a stale id would show somebody else's
  // picture.
  EXPECT_NE(reused, old);
  EXPECT_FALSE(renderer_->createTexture(0, 2, pixels));
  // A 4 by 4 picture needs 64 bytes and only 16 are given.
  EXPECT_FALSE(renderer_->createTexture(4, 4, pixels));  // fewer pixels than the size says
  EXPECT_FALSE(renderer_->updateTexture(old, 2, 2, pixels));
  EXPECT_TRUE(renderer_->updateTexture(reused, 2, 2, pixels));

  frame_.addCamera(frontCamera());
  frame_.ui.image({.rect = {0, 0, 100, 100}, .texture = old});
  // The stale id must leave the sky untouched, neither showing the newer picture nor filling the
  // rectangle.
  EXPECT_PRED3(near, rgb(render(), {25, 25}), skyPixel(), 2);
  renderer_->destroyTexture(reused);
}

TEST_F(UiTest, CentredAndRightAlignedTextSitsAroundItsAnchor) {
  frame_.addCamera(frontCamera());
  frame_.ui.text({.position = {160, 100}, .size = 28, .color = {0, 0, 0, 1}, .align = TextAlign::Center}, "Şükür");
  frame_.ui.text({.position = {300, 200}, .size = 28, .color = {0, 0, 0, 1}, .align = TextAlign::Right}, "İğne");
  const Image image = render();
  // Gives the first and last columns with dark ink between two rows. The text is black, so low
  // blue marks it. Without any ink it returns left beyond right, which the checks reject.
  const auto inkSpan = [&](int top, int bottom) {
    int left = kSize.x, right = -1;
    for (int y = top; y < bottom; ++y) {
      for (int x = 0; x < kSize.x; ++x) {
        if (rgb(image, {x, y}).b < 80) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
      }
    }
    return glm::ivec2(left, right);
  };
  // Each band of rows starts 5 above its text and stops well before the other one, so the two
  // words are measured apart.
  const glm::ivec2 centred = inkSpan(95, 150);
  EXPECT_NEAR((centred.x + centred.y) / 2.0f, 160.0f, 3.0f);
  const glm::ivec2 right = inkSpan(195, 250);
  EXPECT_NEAR(right.y, 300, 4);
  EXPECT_NEAR(right.y + 1 - right.x, fonts_->measure("İğne", 28).width, 6);
}

TEST_F(UiTest, RepeatedTextCostsNoMoreThanItsQuads) {
  frame_.addCamera(frontCamera());
  for (int i = 0; i < 50; ++i) {
    // Rectangles and text alternate on purpose: a renderer that switched state for each kind would
    // need a batch for every command.
    frame_.ui.rect({.rect = {0, i * 9.0f, 320, 8}, .color = {0, 0, 0, 0.2f}});
    frame_.ui.text({.position = {4, i * 9.0f}, .size = 8}, "Altın: 1250");
  }
  renderer_->render(frame_, kSize);
  // Rectangles and glyphs share one batch: no texture or program changes between them.
  EXPECT_EQ(renderer_->stats().uiBatches, 1);
  // The text has 11 characters, but the space draws no quad, so each of the 50 rows counts 10
  // glyphs.
  EXPECT_EQ(renderer_->stats().glyphs, 50 * 10);
}

}  // namespace
}  // namespace engine::render::testing
