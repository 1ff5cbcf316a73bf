/*
 * Converts between view pixels and world space, and finds where rays meet boxes and planes of
 * constant Z. screenRay and screenPoint build their matrix through the same helper, so both agree
 * on which pixel a point belongs to.
 */
#include "apps/korvalen-tools/editor/picking.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/camera_math.h"

namespace editor {

namespace {

glm::mat4 viewProjection(const engine::render::Camera& camera, glm::ivec2 size) {
  // A view with no width or height counts as one pixel there, which avoids a division by zero.
  const float aspect = static_cast<float>(std::max(size.x, 1)) / static_cast<float>(std::max(size.y, 1));
  return engine::render::projectionMatrix(camera, aspect) * engine::render::viewMatrix(camera);
}

}  // namespace

Ray screenRay(const engine::render::Camera& camera, glm::vec2 at, glm::ivec2 size) {
  const glm::mat4 inverse = glm::inverse(viewProjection(camera, size));
  // Pixel y grows downwards and device y upwards, hence the flip: in an 800 by 600 view, pixel
  // (400, 150) becomes (0, 0.5).
  const glm::vec2 ndc{2.0f * at.x / static_cast<float>(std::max(size.x, 1)) - 1.0f,
                      1.0f - 2.0f * at.y / static_cast<float>(std::max(size.y, 1))};
  const auto unproject = [&](float depth) {
    const glm::vec4 p = inverse * glm::vec4(ndc, depth, 1.0f);
    return glm::vec3(p) / p.w;
  };
  const glm::vec3 nearPoint = unproject(-1.0f);
  const glm::vec3 farPoint = unproject(1.0f);
  // Distances along the ray count from this near point.
  return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

std::optional<glm::vec2> screenPoint(const engine::render::Camera& camera, glm::vec3 point, glm::ivec2 size) {
  const glm::vec4 clip = viewProjection(camera, size) * glm::vec4(point, 1.0f);
  // Dividing by a negative w would mirror a point behind the camera onto the view.
  if (clip.w <= 0) return std::nullopt;
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  return glm::vec2((ndc.x + 1.0f) * 0.5f * static_cast<float>(size.x),
                   (1.0f - ndc.y) * 0.5f * static_cast<float>(size.y));
}

std::optional<float> enterBox(const Ray& ray, glm::vec3 min, glm::vec3 max) {
  // Starting at 0 makes a ray that begins inside the box enter at 0, and rules out a box wholly
  // behind it.
  float enter = 0.0f;
  float leave = std::numeric_limits<float>::max();
  for (int axis = 0; axis < 3; ++axis) {
    const float d = ray.direction[axis];
    const float o = ray.origin[axis];
    // A ray parallel to this pair of faces either misses outright or is not limited by them.
    if (std::fabs(d) < 1e-8f) {
      if (o < min[axis] || o > max[axis]) return std::nullopt;
      continue;
    }
    float a = (min[axis] - o) / d;
    float b = (max[axis] - o) / d;
    if (a > b) std::swap(a, b);
    enter = std::max(enter, a);
    leave = std::min(leave, b);
    // The spans inside each pair of faces must overlap: 2 to 5 on X and 6 to 8 on Y give enter 6,
    // leave 5, a miss.
    if (enter > leave) return std::nullopt;
  }
  return enter;
}

std::optional<glm::vec3> meetDepth(const Ray& ray, float z) {
  if (std::fabs(ray.direction.z) < 1e-8f) return std::nullopt;
  const float t = (z - ray.origin.z) / ray.direction.z;
  if (t < 0) return std::nullopt;
  return ray.origin + ray.direction * t;
}

}  // namespace editor
