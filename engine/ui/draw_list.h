#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/geometry.h"

namespace engine::ui {

// What the interface asks the renderer to draw, frame by frame, in screen pixels (origin at the
// top-left corner). Plain data: the host's render glue turns it into draw calls.

enum class FillMethod : std::uint8_t { None, Horizontal, Vertical, Radial360 };
enum class HorizontalAlign : std::uint8_t { Left, Center, Right };

// Characters inside the list's own buffer.
struct CharSpan {
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
};

// A filled, optionally rounded rectangle, with a picture when `picture` is set.
struct DrawImage {
  Rect rect;
  glm::vec4 color{1.0f};      // tint of the picture, or the fill colour without one
  std::uint32_t picture = 0;  // the host's id for `pictureName`; 0 draws the colour alone
  CharSpan pictureName;
  float cornerRadius = 0.0f;  // pixels
  FillMethod fill = FillMethod::None;
  float fillAmount = 1.0f;  // 0..1
  // Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the
  // top. Radial360: where the fill starts, in turns clockwise from the top.
  float fillOrigin = 0.0f;
  bool clockwise = true;  // Radial360 only
};

// One text. `position` is the top of its first line; its x is the left edge, centre or right edge
// as `align` says.
struct DrawText {
  glm::vec2 position{0.0f};
  float size = 24.0f;  // pixels
  glm::vec4 color{1.0f};
  HorizontalAlign align = HorizontalAlign::Left;
  bool bold = false;
  glm::vec4 outlineColor{0.0f};  // drawn when its alpha > 0
  glm::vec4 shadowColor{0.0f};   // drawn when its alpha > 0
  glm::vec2 shadowOffset{0.0f};  // pixels, y down
  CharSpan text;
};

// Limits what follows to `rect`; a clip that is not enabled lifts the limit.
struct DrawClip {
  Rect rect;
  bool enabled = false;
};

using DrawCommand = std::variant<DrawImage, DrawText, DrawClip>;

// Commands in drawing order, back to front. The owner keeps one list and lets the interface
// refill it every frame: clear() keeps the memory, so a steady frame allocates nothing.
class DrawList {
 public:
  void clear() {
    commands_.clear();
    chars_.clear();
  }
  void image(DrawImage image, std::string_view pictureName) {
    image.pictureName = keep(pictureName);
    commands_.emplace_back(image);
  }
  void text(DrawText text, std::string_view chars) {
    text.text = keep(chars);
    commands_.emplace_back(text);
  }
  void clip(Rect rect) { commands_.emplace_back(DrawClip{rect, true}); }
  void unclip() { commands_.emplace_back(DrawClip{}); }

  std::span<const DrawCommand> commands() const { return commands_; }
  std::string_view textOf(CharSpan span) const { return std::string_view(chars_).substr(span.offset, span.length); }

 private:
  CharSpan keep(std::string_view chars) {
    const CharSpan span{static_cast<std::uint32_t>(chars_.size()), static_cast<std::uint32_t>(chars.size())};
    chars_.append(chars);
    return span;
  }

  std::vector<DrawCommand> commands_;
  std::string chars_;
};

}  // namespace engine::ui
