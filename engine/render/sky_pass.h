#pragma once

#include <glm/glm.hpp>

#include "engine/render/frame.h"
#include "engine/render/gl_objects.h"
#include "engine/render/stats.h"

namespace engine::render {

// The gradient sky and the sun, at the far plane. Drawn after the opaque world with the depth
// test on, so software GL shades only the pixels where sky shows.
class SkyPass {
 public:
  SkyPass();
  void draw(const Camera& camera, float aspect, const Sky& sky, const DirectionalLight& light, FrameStats& stats);

 private:
  void drawSun(glm::vec3 sunDirection, const glm::mat3& rotation, glm::vec2 tanHalf, const Sky& sky, FrameStats& stats);

  gl::Program program_;
  gl::Program sunProgram_;
  gl::Buffer grid_;
  gl::Buffer gridIndices_;
  gl::VertexArray gridArray_;
  GLsizei gridIndexCount_ = 0;
  gl::Buffer sunQuad_;
  gl::VertexArray sunArray_;
  struct Locations {
    GLint cameraRotation, tanHalfFov, top, horizon, bottom, curve, sunDirection, sunColor, glow;
  } sky_{};
  struct SunLocations {
    GLint cameraRotation, tanHalfFov, sunDirection, sunColor, sun;
  } sun_{};
};

}  // namespace engine::render
