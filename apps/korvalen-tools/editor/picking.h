#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/render/frame.h"

namespace editor {

struct Ray {
  glm::vec3 origin{0};
  glm::vec3 direction{0, 0, 1};  // unit length
};

// The ray from `camera` through the pixel `at` (from the top-left) of a view `size` pixels large.
Ray screenRay(const engine::render::Camera& camera, glm::vec2 at, glm::ivec2 size);

// Where `point` shows on that view, in pixels from the top-left; none behind the camera.
std::optional<glm::vec2> screenPoint(const engine::render::Camera& camera, glm::vec3 point, glm::ivec2 size);

// The distance along the ray at which it enters the box; none when it misses.
std::optional<float> enterBox(const Ray& ray, glm::vec3 min, glm::vec3 max);

// Where the ray meets the plane of constant Z, the plane the course is played in; none when it
// runs along the plane or away from it.
std::optional<glm::vec3> meetDepth(const Ray& ray, float z);

}  // namespace editor
