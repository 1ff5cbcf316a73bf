/*
 * Packs glyph rasters into one texture in rows, called shelves, filled left to right and top to
 * bottom. A lookup goes to the cache first; on a miss the glyph is rasterized, given a place,
 * uploaded and remembered. When room runs out, glyphs are refused until beginFrame empties the
 * atlas, so texture coordinates already handed out in a frame stay correct.
 */
#include "engine/render/glyph_atlas.h"

#include <algorithm>
#include <vector>

namespace engine::render {

namespace {
// Empty texels between neighbours, so linear filtering does not blend one glyph into the next.
constexpr int kPadding = 1;
}

GlyphAtlas::GlyphAtlas(Fonts& fonts, int size) : fonts_(fonts), size_(size) {
  texture_ = gl::makeTexture();
  reset();
}

void GlyphAtlas::reset() {
  entries_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  full_ = false;
  // Zeros make the padding read as no coverage.
  const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(size_) * size_, 0);
  glBindTexture(GL_TEXTURE_2D, texture_.get());
  // Rows are tightly packed bytes, while GL by default expects each to start on a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size_, size_, 0, GL_RED, GL_UNSIGNED_BYTE, zeros.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void GlyphAtlas::beginFrame() {
  if (full_) reset();
}

const AtlasGlyph* GlyphAtlas::glyph(FontFace face, int pixelSize, char32_t codePoint) {
  const std::uint64_t k = key(face, pixelSize, codePoint);
  if (auto found = entries_.find(k); found != entries_.end()) {
    return found->second.drawable ? &found->second.glyph : nullptr;
  }
  if (!fonts_.rasterize(face, pixelSize, codePoint, raster_) || raster_.width == 0) {
    // Remembers the blank result, so a space is not rasterized again on each use.
    entries_[k] = Entry{};
    return nullptr;
  }
  const int w = raster_.width, h = raster_.height;
  // With size 2048 and shelfX_ at 2040, a glyph 10 wide needs 2051 and opens a new shelf below the
  // tallest glyph of this one.
  if (shelfX_ + w + kPadding > size_) {
    shelfX_ = 0;
    shelfY_ += shelfHeight_ + kPadding;
    shelfHeight_ = 0;
  }
  if (w + kPadding > size_ || shelfY_ + h + kPadding > size_) {
    full_ = true;  // not remembered: it gets its place after the reset next frame
    return nullptr;
  }
  const int x = shelfX_ + kPadding, y = shelfY_ + kPadding;
  shelfX_ += w + kPadding;
  shelfHeight_ = std::max(shelfHeight_, h);

  glBindTexture(GL_TEXTURE_2D, texture_.get());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RED, GL_UNSIGNED_BYTE, raster_.alpha.data());

  const float s = static_cast<float>(size_);
  Entry& entry = entries_[k];
  entry.drawable = true;
  entry.glyph = AtlasGlyph{static_cast<float>(x) / s,
                           static_cast<float>(y) / s,
                           static_cast<float>(x + w) / s,
                           static_cast<float>(y + h) / s,
                           static_cast<float>(raster_.offsetX),
                           static_cast<float>(raster_.offsetY),
                           static_cast<float>(w),
                           static_cast<float>(h)};
  // Map nodes do not move on rehash, so the pointer holds until the next reset.
  return &entry.glyph;
}

}  // namespace engine::render
