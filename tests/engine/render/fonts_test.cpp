/*
 * Tests glyph rasterising, text measuring, layout and UTF-8 decoding on the CPU. The fixture's
 * Fonts object serves rasterize, measure and layout, and the tests hold these against each other:
 * layout must place lines by the widths that measure reports. Malformed text and odd sizes must
 * still give usable results, while a missing font file must throw.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/fonts.h"
#include "engine/render/utf8.h"

namespace engine::render {
namespace {

// Measuring needs no window and no GL: headless runs lay out text too.
class FontsTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so no test sees glyphs or sizes cached by
  // another.
  Fonts fonts_;
};

TEST_F(FontsTest, TurkishLettersHaveTheirOwnGlyphs) {
  const std::u32string letters = U"ğüşıöçĞÜŞİÖÇ";
  GlyphRaster replacement;
  // A font without a letter would show this replacement glyph, so a bitmap equal to it means the
  // letter is missing.
  ASSERT_TRUE(fonts_.rasterize(FontFace::Regular, 32, U'\uFFFD', replacement));
  for (const char32_t letter : letters) {
    GlyphRaster raster;
    ASSERT_TRUE(fonts_.rasterize(FontFace::Regular, 32, letter, raster)) << static_cast<int>(letter);
    EXPECT_GT(raster.width, 0);
    EXPECT_NE(raster.alpha, replacement.alpha) << static_cast<int>(letter);
  }
  // Dotted and dotless i are different letters.
  GlyphRaster i, dotless, capitalI, dottedCapital;
  fonts_.rasterize(FontFace::Bold, 32, U'i', i);
  fonts_.rasterize(FontFace::Bold, 32, U'ı', dotless);
  fonts_.rasterize(FontFace::Bold, 32, U'I', capitalI);
  fonts_.rasterize(FontFace::Bold, 32, U'İ', dottedCapital);
  // The dot makes the bitmap taller, so equal heights would mean both letters share a glyph.
  EXPECT_GT(i.height, dotless.height);
  EXPECT_GT(dottedCapital.height, capitalI.height);
}

TEST_F(FontsTest, MeasureMatchesLayoutAndGrowsWithLinesAndSize) {
  const TextSize one = fonts_.measure("Altın 1250", 24);
  EXPECT_GT(one.width, 60.0f);
  EXPECT_FLOAT_EQ(one.height, fonts_.lineHeight(24));
  const TextSize two = fonts_.measure("Altın 1250\nBölüm", 24);
  EXPECT_FLOAT_EQ(two.width, one.width);  // the wider line decides
  EXPECT_GT(two.height, one.height * 1.8f);
  EXPECT_GT(fonts_.measure("Altın 1250", 48).width, one.width * 1.8f);
  EXPECT_GT(fonts_.measure("BÖLÜM", 24, FontFace::Bold).width, fonts_.measure("BÖLÜM", 24).width);
  EXPECT_FLOAT_EQ(fonts_.measure("", 24).width, 0.0f);

  std::vector<PlacedGlyph> glyphs;
  // The line break makes no glyph of its own: four letters give four entries, and index 2 is "c",
  // back at x = 0.
  fonts_.layout("ab\ncd", 24, FontFace::Regular, TextAlign::Left, glyphs);
  ASSERT_EQ(glyphs.size(), 4u);
  EXPECT_FLOAT_EQ(glyphs[0].x, 0.0f);
  EXPECT_GT(glyphs[1].x, 0.0f);
  EXPECT_FLOAT_EQ(glyphs[2].x, 0.0f);
  EXPECT_GT(glyphs[2].lineTop, glyphs[0].lineTop);

  // Centred and right-aligned lines sit around and left of the anchor by their measured width.
  const float width = fonts_.measure("Şef", 30).width;
  // The vector still holds the four glyphs from above; layout must replace them, or front() would
  // still be the old "a" at 0.
  fonts_.layout("Şef", 30, FontFace::Regular, TextAlign::Right, glyphs);
  EXPECT_FLOAT_EQ(glyphs.front().x, -width);
  fonts_.layout("Şef", 30, FontFace::Regular, TextAlign::Center, glyphs);
  EXPECT_NEAR(glyphs.front().x, -width / 2.0f, 1.0f);
}

TEST_F(FontsTest, BrokenTextStillMeasuresAndNeverOverruns) {
  const std::string broken[] = {"\xC3", "a\xE2\x82", "\xFF\xFE", "\xF0\x9F\x98", "ok\xC0\xAF"};
  for (const std::string& text : broken) {
    const TextSize size = fonts_.measure(text, 20);
    EXPECT_GT(size.width, 0.0f) << text.size();
  }
  std::size_t pos = 0;
  EXPECT_EQ(nextCodePoint("\xC4\x9F", pos), U'ğ');
  EXPECT_EQ(pos, 2u);
  pos = 0;
  // A sequence cut short yields the replacement character and moves on by one byte only, so
  // decoding always advances and the bytes after it get their own turn.
  EXPECT_EQ(nextCodePoint("\xE2\x82", pos), U'\uFFFD');
  EXPECT_EQ(pos, 1u);
  pos = 0;
  EXPECT_EQ(nextCodePoint("\xC0\xAF", pos), U'\uFFFD');  // overlong '/'
}

TEST_F(FontsTest, OddSizesAreClampedNotRejected) {
  EXPECT_GT(fonts_.measure("x", 0.0f).height, 0.0f);
  EXPECT_GT(fonts_.measure("x", -5.0f).height, 0.0f);
  EXPECT_GT(fonts_.measure("x", 10000.0f).height, 0.0f);
}

TEST(FontFilesTest, MissingFontFileIsAClearError) {
  try {
    Fonts fonts(FontFiles{.regular = "/nonexistent/Font.ttf"});
    // FAIL records the failure and returns without throwing, so the handler below sees only the
    // constructor's error.
    FAIL() << "a missing font file must not be accepted";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("/nonexistent/Font.ttf"), std::string::npos);
  }
}

}  // namespace
}  // namespace engine::render
