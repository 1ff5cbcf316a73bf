/*
 * Keeps GL textures in a table of reusable slots and hands out ids that stop working once their
 * texture is destroyed. An id joins a slot's index with its generation, and update, destroy, name
 * and size all resolve it through slotOf, so a stale id gets a failure, a no-op or zero. Pixels
 * from create and update pass through upload, which premultiplies them and builds the mipmaps on
 * the CPU in two buffers kept between calls.
 */
#include "engine/render/textures.h"

#include <algorithm>
#include <utility>

namespace engine::render {

namespace {

// The low 16 bits of an id hold the slot's index counted from 1, the high bits its generation:
// generation 3 in slot 5 gives 3 * 65536 + 5 = 196613.
constexpr std::uint32_t kIndexBits = 16;
constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;

// The signs are tested first, so the casts to an unsigned size cannot wrap. A span longer than the
// picture needs passes, and upload ignores the rest.
bool validPixels(int width, int height, std::span<const std::uint8_t> rgba) {
  return width > 0 && height > 0 && width <= 8192 && height <= 8192 &&
         rgba.size() >= static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

// The next smaller mipmap level: each pixel the mean of a 2x2 block. An odd last row or column
// folds into the block before it.
void halve(const std::vector<std::uint8_t>& from, int width, int height, std::vector<std::uint8_t>& to) {
  const int w = std::max(width / 2, 1), h = std::max(height / 2, 1);
  to.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  const auto at = [&](int x, int y) { return from.data() + (static_cast<std::size_t>(y) * width + x) * 4; };
  for (int y = 0; y < h; ++y) {
    const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
    for (int x = 0; x < w; ++x) {
      // In a picture one pixel wide, x0 and x1 are both 0, so that column counts twice and the
      // mean still divides by 4.
      const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
      const std::uint8_t *a = at(x0, y0), *b = at(x1, y0), *c = at(x0, y1), *d = at(x1, y1);
      std::uint8_t* out = to.data() + (static_cast<std::size_t>(y) * w + x) * 4;
      // Adding 2 rounds to the nearest value: 10, 10, 11, 11 sum to 42, and 44 / 4 gives 11.
      for (int k = 0; k < 4; ++k) out[k] = static_cast<std::uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
    }
  }
}

}  // namespace

// Returns the position in slots_, one less than the index in the id. Index 0 is never handed out,
// so an id of 0 finds nothing.
std::size_t TextureTable::slotOf(TextureId id) const {
  const std::uint32_t index = (id.value & kIndexMask);
  if (index == 0 || index > slots_.size()) return kNoSlot;
  const Slot& slot = slots_[index - 1];
  if (!slot.used || slot.generation != (id.value >> kIndexBits)) return kNoSlot;
  return index - 1;
}

// Expects a size and span that passed validPixels, and a slot that already has its texture and
// options.
void TextureTable::upload(Slot& slot, int width, int height, std::span<const std::uint8_t> rgba) {
  // Premultiplied pixels filter without dark fringes around transparent edges.
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  scratch_.resize(count * 4);
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned a = rgba[i * 4 + 3];
    for (std::size_t c = 0; c < 3; ++c) {
      // Adding 127 rounds the division: 200 at alpha 128 gives 25727 / 255, stored as 100.
      scratch_[i * 4 + c] = static_cast<std::uint8_t>((rgba[i * 4 + c] * a + 127) / 255);
    }
    scratch_[i * 4 + 3] = static_cast<std::uint8_t>(a);
  }
  glBindTexture(GL_TEXTURE_2D, slot.texture.get());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, scratch_.data());
  const TextureOptions& o = slot.options;
  const GLint mag = o.smooth ? GL_LINEAR : GL_NEAREST;
  const GLint min = o.mipmaps ? (o.smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
  const GLint wrap = o.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  // The smaller levels are made here rather than by glGenerateMipmap: software GL draws its first
  // mipmaps with a shader it compiles on the spot, which alone costs more than a whole start-up's
  // worth of pictures.
  if (o.mipmaps) {
    int w = width, h = height;
    // Runs down to 1x1, because a mipmap filter needs the full chain for the texture to be
    // complete. An 8x2 picture gets levels of 4x1, 2x1 and 1x1.
    for (GLint level = 1; w > 1 || h > 1; ++level) {
      halve(scratch_, w, h, smaller_);
      w = std::max(w / 2, 1);
      h = std::max(h / 2, 1);
      glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, smaller_.data());
      // The level just made becomes the source of the next one.
      std::swap(scratch_, smaller_);
    }
  }
  slot.size = {width, height};
}

// Returns a default id when the pixels are unfit or the table is full. Freed slots are reused
// before the table grows.
TextureId TextureTable::create(int width, int height, std::span<const std::uint8_t> rgba, TextureOptions options) {
  if (!validPixels(width, height, rgba)) return {};
  std::uint32_t index = 0;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    // The index must fit in 16 bits, so the table stops at 65535 slots.
    if (slots_.size() >= kIndexMask) return {};
    slots_.emplace_back();
    index = static_cast<std::uint32_t>(slots_.size());
  }
  // Taken only after the table may have grown, since growth can move the slots.
  Slot& slot = slots_[index - 1];
  slot.texture = gl::makeTexture();
  slot.options = options;
  slot.used = true;
  upload(slot, width, height, rgba);
  return TextureId{(slot.generation << kIndexBits) | index};
}

// The id and its options stay the same while the size may change. On failure the old picture is
// left untouched.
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
  // Moving the generation on makes ids still held elsewhere fail in slotOf, so a second destroy
  // cannot put the index on the free list twice. After 65535 it wraps to 1, skipping 0.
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
