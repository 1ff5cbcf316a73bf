/*
 * Builds the matrices that place a camera or the directional light, and tests spheres against the
 * volume such a matrix sees. Each projection maps depth to GL's range of -1 to 1, which the plane
 * extraction in Frustum relies on. Camera space is left-handed while the light's is right-handed;
 * both end in the same clip space, so one Frustum serves both. The functions keep no state and
 * depend only on their arguments.
 */
#include "engine/render/camera_math.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::render {

glm::mat4 viewMatrix(const Camera& camera) {
  const glm::mat4 world = glm::translate(glm::mat4(1.0f), camera.position) * glm::mat4_cast(camera.rotation);
  return glm::inverse(world);
}

glm::mat4 projectionMatrix(const Camera& camera, float aspect) {
  aspect = std::max(aspect, 1e-4f);
  const float nearPlane = std::max(camera.nearPlane, 1e-4f);
  // Keeps the far plane beyond the near one, as both projections divide by their difference.
  const float farPlane = std::max(camera.farPlane, nearPlane * 1.001f);
  if (camera.orthographic) {
    // The size is half the height: with 5 and an aspect of 2 the view is 20 wide and 10 high.
    const float h = camera.orthographicSize;
    return glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, nearPlane, farPlane);
  }
  const float fov = glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f));
  return glm::perspectiveLH_NO(fov, aspect, nearPlane, farPlane);
}

// Rounds the edges and not the sizes, so that neighbouring viewports share an edge. Two halves of
// a target 101 wide meet at pixel 51 and get widths 51 and 50, with no gap or overlap.
PixelRect viewportPixels(const Viewport& viewport, glm::ivec2 targetSize) {
  const auto x0 = static_cast<int>(std::lround(viewport.x * static_cast<float>(targetSize.x)));
  const auto y0 = static_cast<int>(std::lround(viewport.y * static_cast<float>(targetSize.y)));
  const auto x1 = static_cast<int>(std::lround((viewport.x + viewport.width) * static_cast<float>(targetSize.x)));
  const auto y1 = static_cast<int>(std::lround((viewport.y + viewport.height) * static_cast<float>(targetSize.y)));
  PixelRect rect;
  rect.x = std::clamp(x0, 0, targetSize.x);
  rect.y = std::clamp(y0, 0, targetSize.y);
  rect.width = std::clamp(x1, 0, targetSize.x) - rect.x;
  rect.height = std::clamp(y1, 0, targetSize.y) - rect.y;
  return rect;
}

ShadowFit fitShadow(const Camera& camera, float aspect, glm::vec3 lightDirection, int mapSize) {
  glm::vec3 focus = camera.shadowFocus;
  float radius = camera.shadowRadius;
  if (radius <= 0.0f) {
    // The sphere around the part of the view from the camera up to shadowDistance.
    const float reach = std::max(std::min(camera.shadowDistance, camera.farPlane), 1.0f);
    const glm::vec3 forward = camera.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    float halfHeight = camera.orthographicSize;
    if (!camera.orthographic) {
      halfHeight = reach * std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f);
    }
    const float halfWidth = halfHeight * std::max(aspect, 1e-4f);
    focus = camera.position + forward * (reach * 0.5f);
    // The distance from the middle of the reach to a far corner. With a 90 degree field of view,
    // aspect 1 and reach 20, both half sizes are 20 and the radius is sqrt(400 + 400 + 100) = 30.
    radius = std::sqrt(halfWidth * halfWidth + halfHeight * halfHeight + reach * reach * 0.25f);
  }
  glm::vec3 direction = lightDirection;
  direction = glm::dot(direction, direction) < 1e-8f ? glm::vec3(0.0f, -1.0f, 0.0f) : glm::normalize(direction);
  // lookAt needs an up vector that is not parallel to the direction, so a nearly vertical light
  // uses Z.
  const glm::vec3 up = std::abs(direction.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
  // Casters well above the area still throw their shadows into it.
  const float behind = radius + 150.0f;
  const glm::mat4 view = glm::lookAtRH(focus - direction * behind, focus, up);
  glm::mat4 projection = glm::orthoRH_NO(-radius, radius, -radius, radius, 0.0f, behind + radius);
  ShadowFit fit;
  const float texels = static_cast<float>(std::max(mapSize, 1));
  fit.texelSize = 2.0f * radius / texels;
  fit.depth = behind + radius;
  const glm::vec4 origin = projection * view * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
  const glm::vec2 inTexels = glm::vec2(origin) * (texels * 0.5f);
  // Clip space is 2 wide, so a texel is 2 / texels. On a map of 1000, an origin at 0.0013 lies at
  // texel 0.65 and is shifted by 0.35 texels, or 0.0007.
  const glm::vec2 snap = (glm::round(inTexels) - inTexels) * (2.0f / texels);
  projection[3][0] += snap.x;
  projection[3][1] += snap.y;
  fit.viewProjection = projection * view;
  return fit;
}

Frustum::Frustum(const glm::mat4& m) {
  const glm::mat4 t = glm::transpose(m);  // rows of m
  // A point is inside when -w <= x, y, z <= w in clip space; each of these inequalities becomes a
  // plane whose positive side is inside.
  planes_ = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  // With unit normals the plane equation gives world distances, which can be compared with a
  // radius.
  for (glm::vec4& plane : planes_) plane /= glm::length(glm::vec3(plane));
}

// Errs towards true: a sphere near a corner can be outside and still not be fully behind a single
// plane.
bool Frustum::intersectsSphere(glm::vec3 centre, float radius) const {
  for (const glm::vec4& plane : planes_) {
    if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return false;
  }
  return true;
}

bool Frustum::intersectsSweptSphere(glm::vec3 centre, float radius, glm::vec3 sweep) const {
  const glm::vec3 end = centre + sweep;
  for (const glm::vec4& plane : planes_) {
    const glm::vec3 n(plane);
    // Distance to a plane changes linearly along the sweep, so if both ends are behind the same
    // plane, everything between is too.
    if (glm::dot(n, centre) + plane.w < -radius && glm::dot(n, end) + plane.w < -radius) {
      return false;
    }
  }
  return true;
}

}  // namespace engine::render
