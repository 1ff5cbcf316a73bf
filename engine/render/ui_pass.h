#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/fonts.h"
#include "engine/render/frame.h"
#include "engine/render/gl_objects.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/stats.h"
#include "engine/render/textures.h"

namespace engine::render {

// The 2D interface in submission order. Everything goes into one vertex stream; a new draw call
// starts only where the picture texture or the clip rectangle changes (text draws from the glyph
// atlas and never breaks a batch).
class UiPass {
 public:
  UiPass();
  void draw(const UiList& list, glm::ivec2 targetSize, const TextureTable& textures, GlyphAtlas& atlas, Fonts& fonts,
            FrameStats& stats);

 private:
  struct Vertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec2 local;
    glm::vec2 half;
    glm::vec4 shape;  // radius, border, mode, unused
    glm::vec4 fill;   // radial amount, origin, direction, on
    std::uint32_t color;
  };
  struct Batch {
    GLint first = 0;
    GLsizei count = 0;
    GLuint texture = 0;
    int clip = -1;
    bool radial = false;
  };
  struct Quad {
    Rect area;     // what is drawn
    Rect shape;    // the full shape, for corners and the radial centre
    glm::vec4 uv;  // of `area`
    glm::vec4 shapeParams{0.0f};
    glm::vec4 fill{0.0f};
    std::uint32_t color = 0;
  };
  void push(const Quad& quad, GLuint texture);
  void addImage(const UiImage& image, const TextureTable& textures);
  void addText(const UiList& list, const UiText& text, GlyphAtlas& atlas, Fonts& fonts, FrameStats& stats);

  struct Program {
    gl::Program program;
    GLint targetSize, image, glyphs;
  };
  static Program load(std::string_view defines);

  Program plain_;
  Program radial_;  // only for radially filled images
  gl::Buffer buffer_;
  gl::VertexArray vertexArray_;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  std::vector<Rect> clips_;
  int clip_ = -1;
  std::vector<PlacedGlyph> placed_;
};

}  // namespace engine::render
