#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/frame.h"
#include "engine/render/gl_objects.h"
#include "engine/render/stats.h"

namespace engine::render {

// Per-camera lighting state for the box shader.
struct BoxLighting {
  glm::mat4 viewProjection{1.0f};
  glm::vec3 cameraPosition{0.0f};
  glm::vec4 viewer{0.0f};  // the eye, or with w = 1 the direction towards it
  glm::vec3 toLight{0.0f, 1.0f, 0.0f};
  glm::vec3 lightColor{1.0f};
  glm::vec3 ambientSky{0.6f};
  glm::vec3 ambientGround{0.4f};
  float verticalShade = 0.0f;
  bool shadowsOn = false;
  GLuint shadowTexture = 0;
  glm::mat4 shadowMatrix{1.0f};
  float shadowNormalOffset = 0.0f;
  glm::vec2 shadowTexel{0.0f};
  float shadowStrength = 0.0f;
  glm::vec3 fog{0.0f};  // start, 1 / (end - start), on
  glm::vec3 fogColor{0.0f};
  bool atFarPlane = false;  // sky-space boxes: drawn at the far plane, behind everything
};

// Instanced unit boxes: culls a camera's boxes on the CPU, uploads only what each pass needs and
// draws every list with one call.
class BoxPass {
 public:
  explicit BoxPass(bool softShadows);

  // The light's volume and the way its shadows fall, for picking shadow casters.
  struct ShadowVolume {
    glm::mat4 viewProjection{1.0f};
    glm::vec3 sweep{0.0f};  // light direction times how far a shadow can reach
  };

  // Splits `boxes` into what the camera sees (opaque front to back, translucent back to front)
  // and, with a shadow volume, the casters inside it whose shadows can fall into the view.
  void prepare(std::span<const BoxInstance> boxes, const glm::mat4& viewProjection, glm::vec3 eye, glm::vec3 forward,
               const ShadowVolume* shadow, bool sortOpaque);
  void drawShadowCasters(const glm::mat4& lightViewProjection, glm::vec3 lightDirection, FrameStats& stats);
  void drawOpaque(const BoxLighting& lighting, FrameStats& stats);
  void drawTranslucent(const BoxLighting& lighting, FrameStats& stats);
  // Draws a small list as given, e.g. the clouds.
  void drawList(std::span<const BoxInstance> boxes, const BoxLighting& lighting, FrameStats& stats);

  int visibleCount() const { return opaque_.count + translucent_.count; }
  int casterCount() const { return casters_.count; }

 private:
  struct Batch {
    gl::Buffer instances;
    gl::VertexArray vertexArray;
    GLsizeiptr capacity = 0;
    GLsizei count = 0;
  };
  void setUp(Batch& batch);
  void upload(Batch& batch, std::span<const BoxInstance> boxes, std::span<const std::uint32_t> order);
  // The box shader with or without shadow lookups.
  struct Program {
    gl::Program program;
    GLint viewProjection, cameraPosition, viewer, toLight, lightColor, ambientSky, ambientGround, verticalShade,
        shadowMatrix, shadowNormalOffset, fog, shadowMap, shadowTexel, shadowStrength, fogColor, atFarPlane;
  };
  static Program load(std::string_view defines);
  void applyLighting(const BoxLighting& lighting);
  void drawBatch(const Batch& batch, FrameStats& stats);

  gl::Buffer mesh_;
  gl::Buffer indices_;
  Program lit_;
  Program shadowed_;
  gl::Program shadowProgram_;
  GLint lightViewProjection_ = -1;
  GLint lightDirection_ = -1;
  Batch opaque_, translucent_, casters_, list_;
  std::vector<std::uint32_t> opaqueOrder_, translucentOrder_, casterOrder_, listOrder_;
  std::vector<std::pair<float, std::uint32_t>> sortKeys_;
};

}  // namespace engine::render
