#pragma once

// Fonts through SDL_ttf: text measurement and layout without GL (headless runs measure too), and
// glyph rasters for the renderer's atlas. Measuring and drawing share one layout, so a measured
// width is exactly the drawn width.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/frame.h"

using TTF_Font = struct _TTF_Font;

namespace engine::render {

inline constexpr std::string_view kDefaultRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr std::string_view kDefaultBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct TextSize {
  float width = 0.0f;
  float height = 0.0f;
};

// A glyph's place in laid-out text: its pen position on the baseline's line, the top of that line.
struct PlacedGlyph {
  char32_t codePoint = 0;
  float x = 0.0f;
  float lineTop = 0.0f;
};

// A glyph's coverage, one byte a pixel, and where it sits relative to the pen at the line's top.
struct GlyphRaster {
  std::vector<std::uint8_t> alpha;
  int width = 0;
  int height = 0;
  int offsetX = 0;
  int offsetY = 0;
};

struct FontFiles {
  std::string regular{kDefaultRegularFont};
  std::string bold{kDefaultBoldFont};
};

class Fonts {
 public:
  // Throws std::runtime_error when a font file cannot be opened.
  explicit Fonts(FontFiles files = {});
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // Width of the widest line and height of all lines of UTF-8 text at a size in pixels.
  TextSize measure(std::string_view text, float size, FontFace face = FontFace::Regular);
  float lineHeight(float size, FontFace face = FontFace::Regular);

  // Places every visible glyph of the text into `out` (cleared first), relative to an anchor at
  // (0, 0): the top of the first line, at its left edge, centre or right edge by `align`.
  void layout(std::string_view text, float size, FontFace face, TextAlign align, std::vector<PlacedGlyph>& out);

  // Renders one glyph at a whole pixel size; false when the font has nothing to draw for it.
  bool rasterize(FontFace face, int pixelSize, char32_t codePoint, GlyphRaster& out);

  static int pixelSize(float size);

 private:
  struct Metrics {
    bool known = false;
    bool provided = false;
    int advance = 0;
    int minX = 0;
  };
  struct Sized {
    TTF_Font* font = nullptr;
    FontFace face = FontFace::Regular;
    int size = 0;
    int height = 0;
    int lineSkip = 0;
    std::array<Metrics, 0x250> latin{};  // Basic Latin to Latin Extended-B: all of Turkish
    std::unordered_map<char32_t, Metrics> others;
  };

  Sized& sized(FontFace face, int pixelSize);
  const Metrics& metrics(Sized& font, char32_t codePoint);
  // Pen advance from the previous glyph to this one, kerning included.
  int step(Sized& font, char32_t previous, char32_t codePoint);
  float lineWidth(Sized& font, std::string_view line);

  FontFiles files_;
  std::vector<std::unique_ptr<Sized>> sizes_;
};

}  // namespace engine::render
