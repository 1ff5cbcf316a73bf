#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Euler angles in degrees: rotate about Z, then X, then Y, each about the fixed world axes.
glm::quat quatFromEuler(glm::vec3 degrees);

// Reads a rotation back as Euler angles, each in [0, 360).
glm::vec3 eulerFromQuat(const glm::quat& q);

// Wraps an angle into [0, 360).
float wrapDegrees(float degrees);

}  // namespace engine
