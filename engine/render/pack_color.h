#pragma once

#include <algorithm>
#include <cstdint>

#include <glm/glm.hpp>

namespace engine::render {

// RGBA8 in memory order, as GL reads GL_UNSIGNED_BYTE vertex colours.
inline std::uint32_t packColor(glm::vec4 c) {
  const auto channel = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return channel(c.r) | (channel(c.g) << 8) | (channel(c.b) << 16) | (channel(c.a) << 24);
}

}  // namespace engine::render
