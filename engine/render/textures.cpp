#include "engine/render/textures.h"

namespace engine::render {

namespace {

constexpr std::uint32_t kIndexBits = 16;
constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;

bool validPixels(int width, int height, std::span<const std::uint8_t> rgba) {
  return width > 0 && height > 0 && width <= 8192 && height <= 8192 &&
         rgba.size() >= static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

}  // namespace

std::size_t TextureTable::slotOf(TextureId id) const {
  const std::uint32_t index = (id.value & kIndexMask);
  if (index == 0 || index > slots_.size()) return kNoSlot;
  const Slot& slot = slots_[index - 1];
  if (!slot.used || slot.generation != (id.value >> kIndexBits)) return kNoSlot;
  return index - 1;
}

void TextureTable::upload(Slot& slot, int width, int height, std::span<const std::uint8_t> rgba) {
  // Premultiplied pixels filter without dark fringes around transparent edges.
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  scratch_.resize(count * 4);
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned a = rgba[i * 4 + 3];
    for (std::size_t c = 0; c < 3; ++c) {
      scratch_[i * 4 + c] = static_cast<std::uint8_t>((rgba[i * 4 + c] * a + 127) / 255);
    }
    scratch_[i * 4 + 3] = static_cast<std::uint8_t>(a);
  }
  glBindTexture(GL_TEXTURE_2D, slot.texture.get());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               scratch_.data());
  const TextureOptions& o = slot.options;
  const GLint mag = o.smooth ? GL_LINEAR : GL_NEAREST;
  const GLint min = o.mipmaps ? (o.smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                              : mag;
  const GLint wrap = o.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  if (o.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  slot.size = {width, height};
}

TextureId TextureTable::create(int width, int height, std::span<const std::uint8_t> rgba,
                               TextureOptions options) {
  if (!validPixels(width, height, rgba)) return {};
  std::uint32_t index = 0;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    if (slots_.size() >= kIndexMask) return {};
    slots_.emplace_back();
    index = static_cast<std::uint32_t>(slots_.size());
  }
  Slot& slot = slots_[index - 1];
  slot.texture = gl::makeTexture();
  slot.options = options;
  slot.used = true;
  upload(slot, width, height, rgba);
  return TextureId{(slot.generation << kIndexBits) | index};
}

bool TextureTable::update(TextureId id, int width, int height, std::span<const std::uint8_t> rgba) {
  const std::size_t slot = slotOf(id);
  if (slot == kNoSlot || !validPixels(width, height, rgba)) return false;
  upload(slots_[slot], width, height, rgba);
  return true;
}

void TextureTable::destroy(TextureId id) {
  const std::size_t found = slotOf(id);
  if (found == kNoSlot) return;
  Slot& slot = slots_[found];
  slot.texture.reset();
  slot.used = false;
  slot.generation = (slot.generation + 1) & 0xFFFF;
  if (slot.generation == 0) slot.generation = 1;
  free_.push_back(id.value & kIndexMask);
}

GLuint TextureTable::name(TextureId id) const {
  const std::size_t slot = slotOf(id);
  return slot == kNoSlot ? 0 : slots_[slot].texture.get();
}

glm::ivec2 TextureTable::size(TextureId id) const {
  const std::size_t slot = slotOf(id);
  return slot == kNoSlot ? glm::ivec2(0) : slots_[slot].size;
}

}  // namespace engine::render
