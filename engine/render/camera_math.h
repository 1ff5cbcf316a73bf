#pragma once

// View and projection maths for our cameras, and a frustum test. No GL: headless visibility
// checks can use the same matrices the renderer draws with.

#include <array>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/render/frame.h"

namespace engine::render {

// The camera's world-to-view matrix: view space looks along +Z with +X right and +Y up.
glm::mat4 viewMatrix(const Camera& camera);
// Maps view space to GL clip space for a viewport of the given width / height.
glm::mat4 projectionMatrix(const Camera& camera, float aspect);

// The viewport in pixels of a target, measured from the top-left corner.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};
PixelRect viewportPixels(const Viewport& viewport, glm::ivec2 targetSize);

class Frustum {
 public:
  explicit Frustum(const glm::mat4& viewProjection);
  bool intersectsSphere(glm::vec3 centre, float radius) const;
  // Whether a sphere moved from `centre` along `sweep` touches the frustum on the way: a shadow
  // caster outside the view can still throw its shadow into it.
  bool intersectsSweptSphere(glm::vec3 centre, float radius, glm::vec3 sweep) const;

 private:
  std::array<glm::vec4, 6> planes_;
};

// The directional light's view of a camera's shadow area: an orthographic box around the focus
// sphere, moved in whole shadow map texels so that shadow edges do not crawl as the camera moves.
struct ShadowFit {
  glm::mat4 viewProjection{1.0f};  // world to the light's clip space
  float texelSize = 0.0f;          // world size of one shadow map texel
  float depth = 0.0f;              // length of the light's box along its direction
};
ShadowFit fitShadow(const Camera& camera, float aspect, glm::vec3 lightDirection, int mapSize);

// A sphere around a unit box placed by `world`.
inline float boxBoundingRadius(const glm::mat4& world) {
  const float squared = glm::dot(glm::vec3(world[0]), glm::vec3(world[0])) +
                        glm::dot(glm::vec3(world[1]), glm::vec3(world[1])) +
                        glm::dot(glm::vec3(world[2]), glm::vec3(world[2]));
  return 0.5f * std::sqrt(squared);
}

}  // namespace engine::render
