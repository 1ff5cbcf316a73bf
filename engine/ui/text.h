#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/field_io.h"
#include "engine/ui/graphic.h"

namespace engine {
class TypeRegistry;
}

namespace engine::ui {

enum class TextAnchor : std::uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
void readField(const nlohmann::json& v, TextAnchor& out, FieldContext& ctx);

// Reference pixels kept clear at the left and right screen edges: phones round their corners and
// cut notches there.
inline constexpr float kSafeMargin = 16.0f;

// How far an outline reaches past the glyphs, in pixels, at a size in pixels.
inline float outlineWidth(float size) { return size / 18.0f > 1.0f ? size / 18.0f : 1.0f; }

// A line or lines of text (UTF-8, "\n" breaks lines), placed in its rect by `alignment`. Sizes are
// in reference pixels.
// - `wrap` breaks lines between words to the rect's width.
// - `bestFit` shrinks a text that does not fit its rect (width and height), down to `minFontSize`.
// Whatever is set, no line reaches into the safe margins at the screen's sides: a text that would
// shrinks until it fits. Texts let touches through unless made raycast targets.
class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }

  const std::string& text() const { return text_; }
  // Tells the interface that the shown text changed, so that quiet frames need not compare it.
  void setText(std::string_view text);

  float fontSize = 32.0f;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;
  bool wrap = false;
  bool bestFit = false;
  float minFontSize = 10.0f;
  glm::vec4 outlineColor{0.0f};
  glm::vec4 shadowColor{0.0f};
  glm::vec2 shadowOffset{2.0f, -2.0f};  // reference pixels, y up: right and below by default

  void draw(DrawContext& context, const UiRect& rect, glm::vec4 tint) override;
  const std::string* shownText() const override { return &text_; }

 private:
  friend void registerUiTypes(TypeRegistry& types);

  std::string text_;
  // The room a text has, in pixels: its rect's width and height, and the widest a line may be
  // where it is anchored without entering the safe margins.
  struct Room {
    float width = 0.0f;
    float height = 0.0f;
    float widest = 0.0f;
    friend bool operator==(const Room&, const Room&) = default;
  };
  struct Fitted {
    std::string lines;  // the text with the breaks that wrapping added
    float size = 0.0f;
    glm::vec2 extent{0.0f};
  };

  // Laid out again only when the text, its settings or its room change.
  const Fitted& fitted(UiSystem& system, float size, float minSize, const Room& room);
  Fitted layoutAt(UiSystem& system, float size, float width) const;
  bool fits(const Fitted& f, float width, float height) const;

  struct Key {
    std::string text;
    float size = -1.0f;
    Room room;
    float minSize = 0.0f;
    bool bold = false, wrap = false, bestFit = false, outlined = false;
    friend bool operator==(const Key&, const Key&) = default;
  };
  Key key_;
  Fitted fitted_;
};

}  // namespace engine::ui
