#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/render/fonts.h"
#include "engine/render/gl_objects.h"

namespace engine::render {

// Where a glyph is in the atlas and where its quad goes relative to the pen at the line's top.
struct AtlasGlyph {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  float x = 0, y = 0, width = 0, height = 0;
};

// Every glyph of every face and size in one single-channel texture, rasterized on first use, so
// that all text of a pass draws from one texture and repeated text costs only its quads.
class GlyphAtlas {
 public:
  explicit GlyphAtlas(Fonts& fonts, int size = 2048);

  // Starts over when the last frame ran out of room.
  void beginFrame();
  // Null for glyphs that draw nothing (or that no longer fit this frame).
  const AtlasGlyph* glyph(FontFace face, int pixelSize, char32_t codePoint);
  GLuint texture() const { return texture_.get(); }

 private:
  struct Entry {
    bool drawable = false;
    AtlasGlyph glyph;
  };
  static std::uint64_t key(FontFace face, int pixelSize, char32_t codePoint) {
    return (static_cast<std::uint64_t>(face) << 56) | (static_cast<std::uint64_t>(pixelSize) << 32) | codePoint;
  }
  void reset();

  Fonts& fonts_;
  int size_;
  gl::Texture texture_;
  std::unordered_map<std::uint64_t, Entry> entries_;
  GlyphRaster raster_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  bool full_ = false;
};

}  // namespace engine::render
