#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/frame.h"
#include "engine/render/gl_objects.h"

namespace engine::render {

// Pictures made by code, uploaded from RGBA pixels (top row first) and kept premultiplied.
// Handles carry a generation, so a handle to a destroyed texture never draws another one.
class TextureTable {
 public:
  TextureId create(int width, int height, std::span<const std::uint8_t> rgba, TextureOptions options);
  bool update(TextureId id, int width, int height, std::span<const std::uint8_t> rgba);
  void destroy(TextureId id);

  GLuint name(TextureId id) const;  // 0 when the handle is stale or none
  glm::ivec2 size(TextureId id) const;

 private:
  struct Slot {
    gl::Texture texture;
    std::uint32_t generation = 1;
    glm::ivec2 size{0};
    TextureOptions options;
    bool used = false;
  };
  static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
  std::size_t slotOf(TextureId id) const;
  void upload(Slot& slot, int width, int height, std::span<const std::uint8_t> rgba);

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::vector<std::uint8_t> scratch_;  // the pixels being uploaded, premultiplied
  std::vector<std::uint8_t> smaller_;  // the next mipmap level made from them
};

}  // namespace engine::render
