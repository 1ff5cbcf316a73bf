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

struct OverlayView {
  glm::mat4 viewProjection{1.0f};
  glm::vec3 eye{0.0f};
  glm::vec3 right{1.0f, 0.0f, 0.0f};
  glm::vec3 up{0.0f, 1.0f, 0.0f};
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
  bool orthographic = false;
  glm::vec3 fog{0.0f};
  glm::vec3 fogColor{0.0f};
};

// A camera's see-through world content: trails, then pictures, then text, blended over the
// boxes without writing depth. Quads are built on the CPU and drawn in as few calls as the
// pictures' textures allow.
class OverlayPass {
 public:
  OverlayPass();
  void draw(const CameraDesc& desc, const OverlayView& view, const TextureTable& textures, GlyphAtlas& atlas,
            Fonts& fonts, FrameStats& stats);

 private:
  struct Vertex {
    glm::vec3 position;
    glm::vec2 uv;
    std::uint32_t color;
    float mode;  // 0 picture, 1 glyph, 2 plain colour
  };
  struct Batch {
    GLint first = 0;
    GLsizei count = 0;
    GLuint texture = 0;
  };
  void quad(const glm::vec3 (&corners)[4], glm::vec4 uv, std::uint32_t color, float mode, GLuint texture);
  void addTrail(const CameraDesc& desc, const Trail& trail, const OverlayView& view);
  void addPicture(const WorldPicture& picture, const OverlayView& view, const TextureTable& textures);
  void addText(const CameraDesc& desc, const WorldText& text, const OverlayView& view, GlyphAtlas& atlas, Fonts& fonts,
               FrameStats& stats);

  gl::Program program_;
  gl::Buffer buffer_;
  gl::VertexArray vertexArray_;
  GLint viewProjection_, cameraPosition_, fog_, fogColor_, picture_, glyphs_;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  std::vector<PlacedGlyph> placed_;
};

}  // namespace engine::render
