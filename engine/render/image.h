#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine::render {

// RGBA pixels, 8 bits a channel, top row first.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  glm::u8vec4 at(int x, int y) const {
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }
};

// PNG through SDL_image; no GL needed. On failure `error` (when given) says why.
bool savePng(const Image& image, const std::string& path, std::string* error = nullptr);
std::optional<Image> loadPng(const std::string& path, std::string* error = nullptr);

}  // namespace engine::render
