/*
 * Opens fonts through SDL_ttf, lays text out in pixels and renders single glyphs as alpha bitmaps.
 * Every query goes through sized(), which keeps one open font per face and pixel size, and
 * metrics() caches glyph data inside that entry. measure() and layout() walk the text by the same
 * rules, so measured widths agree with placed glyphs. layout() gives pen positions; the offsets
 * from rasterize() lead from there to the bitmap's corner.
 */
#include "engine/render/fonts.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <SDL.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

#include "engine/render/utf8.h"

namespace engine::render {

namespace {

constexpr char32_t kReplacement = U'\uFFFD';

// Tabs and carriage returns count as control characters, so they take no width and draw nothing.
bool isControl(char32_t cp) { return cp < 0x20 || cp == 0x7F; }

}  // namespace

Fonts::Fonts(FontFiles files) : files_(std::move(files)) {
  if (TTF_Init() != 0) throw std::runtime_error(fmt::format("SDL_ttf: {}", TTF_GetError()));
  // Open both faces once now so that a missing file shows at start-up, not mid-game.
  try {
    sized(FontFace::Regular, 16);
    sized(FontFace::Bold, 16);
  } catch (...) {
    // The destructor does not run when the constructor throws, so whatever was opened has to be
    // released here.
    for (auto& s : sizes_) TTF_CloseFont(s->font);
    TTF_Quit();
    throw;
  }
}

Fonts::~Fonts() {
  // Fonts must be closed before TTF_Quit shuts the library down.
  for (auto& s : sizes_) TTF_CloseFont(s->font);
  TTF_Quit();
}

// Rounds to whole pixels so that close sizes share one cached font: 15.6 and 16.4 both give 16,
// 0.4 gives 1 and 600 gives 512.
int Fonts::pixelSize(float size) {
  if (!(size >= 1.0f)) return 1;  // also catches NaN
  return std::min(static_cast<int>(std::lround(size)), 512);
}

// Entries stay open until destruction, and each is allocated on its own, so a returned reference
// survives growth of the list. A font that cannot be opened throws before anything is added.
Fonts::Sized& Fonts::sized(FontFace face, int pixelSize) {
  for (auto& s : sizes_) {
    if (s->face == face && s->size == pixelSize) return *s;
  }
  const std::string& path = face == FontFace::Bold ? files_.bold : files_.regular;
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  if (font == nullptr) {
    throw std::runtime_error(fmt::format("cannot open font {}: {}", path, TTF_GetError()));
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  TTF_SetFontKerning(font, 1);
  auto s = std::make_unique<Sized>();
  s->font = font;
  s->face = face;
  s->size = pixelSize;
  s->height = TTF_FontHeight(font);
  s->lineSkip = TTF_FontLineSkip(font);
  sizes_.push_back(std::move(s));
  return *sizes_.back();
}

const Fonts::Metrics& Fonts::metrics(Sized& font, char32_t cp) {
  Metrics& m = cp < font.latin.size() ? font.latin[cp] : font.others[cp];
  if (!m.known) {
    // Set before the lookup, so that a glyph the font lacks is also asked for only once.
    m.known = true;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    m.provided = TTF_GlyphIsProvided32(font.font, cp) != 0 &&
                 TTF_GlyphMetrics32(font.font, cp, &minX, &maxX, &minY, &maxY, &advance) == 0;
    m.advance = m.provided ? advance : 0;
    m.minX = minX;
  }
  return m;
}

// The advance of `cp` plus its kerning against the glyph before it; a `previous` of 0 marks the
// start of a line.
int Fonts::step(Sized& font, char32_t previous, char32_t cp) {
  const Metrics& m = metrics(font, cp);
  int kerning = 0;
  if (previous != 0) kerning = TTF_GetFontKerningSizeGlyphs32(font.font, previous, cp);
  return m.advance + kerning;
}

float Fonts::lineWidth(Sized& font, std::string_view line) {
  int width = 0;
  char32_t previous = 0;
  for (std::size_t pos = 0; pos < line.size();) {
    char32_t cp = nextCodePoint(line, pos);
    // Skipping leaves `previous` alone, so the glyphs on either side of a control character are
    // kerned as neighbours.
    if (isControl(cp)) continue;
    if (!metrics(font, cp).provided) cp = kReplacement;
    width += step(font, previous, cp);
    previous = cp;
  }
  return static_cast<float>(width);
}

TextSize Fonts::measure(std::string_view text, float size, FontFace face) {
  Sized& font = sized(face, pixelSize(size));
  TextSize result;
  int lines = 0;
  // The <= lets empty text count as one line and a trailing newline add an empty one: "a\n" has
  // two lines.
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    result.width = std::max(result.width, lineWidth(font, text.substr(start, end - start)));
    ++lines;
    start = end + 1;
  }
  // Only the steps between lines use the line skip: three lines of height 20 and skip 24 come to
  // 20 + 2 * 24 = 68.
  result.height = static_cast<float>(font.height + (lines - 1) * font.lineSkip);
  return result;
}

float Fonts::lineHeight(float size, FontFace face) { return static_cast<float>(sized(face, pixelSize(size)).height); }

void Fonts::layout(std::string_view text, float size, FontFace face, TextAlign align, std::vector<PlacedGlyph>& out) {
  out.clear();
  Sized& font = sized(face, pixelSize(size));
  float lineTop = 0.0f;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    float x = 0.0f;
    if (align != TextAlign::Left) {
      const float width = lineWidth(font, line);
      x = align == TextAlign::Center ? -std::floor(width * 0.5f) : -width;
    }
    char32_t previous = 0;
    for (std::size_t pos = 0; pos < line.size();) {
      char32_t cp = nextCodePoint(line, pos);
      if (isControl(cp)) continue;
      // The same substitution as in lineWidth(); if the two differed, centred and right-aligned
      // lines would be off.
      if (!metrics(font, cp).provided) cp = kReplacement;
      if (previous != 0) x += static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font.font, previous, cp));
      // A space moves the pen but needs no glyph.
      if (cp != U' ') out.push_back({cp, x, lineTop});
      x += static_cast<float>(metrics(font, cp).advance);
      previous = cp;
    }
    lineTop += static_cast<float>(font.lineSkip);
    start = end + 1;
  }
}

// `size` is in whole pixels, as pixelSize() returns it. On false, `out` is left unchanged.
bool Fonts::rasterize(FontFace face, int size, char32_t cp, GlyphRaster& out) {
  Sized& font = sized(face, size);
  const Metrics& m = metrics(font, cp);
  if (!m.provided) return false;
  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font.font, cp, SDL_Color{255, 255, 255, 255});
  if (rendered == nullptr) return false;
  // RGBA32 fixes the byte order in memory on every platform, so alpha is always the fourth byte of
  // a pixel.
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (surface == nullptr) return false;

  // Keep only the covered pixels; the pen sits right of any negative left bearing.
  const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
  const auto alphaAt = [&](int x, int y) { return pixels[y * surface->pitch + x * 4 + 3]; };
  // The bounds start inside out; if no pixel is covered, x1 stays below x0 and the glyph counts as
  // empty. That is still a success, with a bitmap of size zero.
  int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
  for (int y = 0; y < surface->h; ++y) {
    for (int x = 0; x < surface->w; ++x) {
      if (alphaAt(x, y) != 0) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
    }
  }
  const bool empty = x1 < x0;
  out.width = empty ? 0 : x1 - x0 + 1;
  out.height = empty ? 0 : y1 - y0 + 1;
  // With a left bearing of -2 the pen is at column 2 of the surface, so ink starting in column 0
  // gets an offsetX of -2.
  const int penX = std::max(0, -m.minX);
  out.offsetX = empty ? 0 : x0 - penX;
  out.offsetY = empty ? 0 : y0;
  out.alpha.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      out.alpha[static_cast<std::size_t>(y * out.width + x)] = alphaAt(x0 + x, y0 + y);
    }
  }
  SDL_FreeSurface(surface);
  return true;
}

}  // namespace engine::render
