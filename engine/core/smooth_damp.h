#pragma once

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace engine {

namespace detail {

// One step of a critically damped spring, without the overshoot guard. The decay is the usual
// polynomial stand-in for exp(-omega * dt), exact enough for frame steps.
template <typename T>
T springStep(T current, T target, T& velocity, float smoothTime, float dt) {
  const float omega = 2.0f / std::max(smoothTime, 1e-4f);
  const float x = omega * dt;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const T change = current - target;
  const T temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  return target + (change + temp) * decay;
}

}  // namespace detail

// Moves `current` towards `target` on a critically damped spring that settles in about
// `smoothTime` seconds, with no speed limit; `velocity` is the spring's state between calls. A step
// that would pass the target lands on it and stops the spring.
inline float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  const float result = detail::springStep(current, target, velocity, smoothTime, dt);
  if ((target - current > 0.0f) == (result > target)) {
    velocity = 0.0f;
    return target;
  }
  return result;
}

// The same spring in space: it passes the target when it comes out on the far side of it.
inline glm::vec3 smoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime, float dt) {
  const glm::vec3 result = detail::springStep(current, target, velocity, smoothTime, dt);
  if (glm::dot(target - current, result - target) > 0.0f) {
    velocity = glm::vec3(0.0f);
    return target;
  }
  return result;
}

}  // namespace engine
