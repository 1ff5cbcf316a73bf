#pragma once

#include <cstdint>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/field_io.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

enum class TextAnchor : std::uint8_t {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
void readField(const nlohmann::json& v, TextAnchor& out, FieldContext& ctx);

// A line or lines of text (UTF-8, "\n" breaks lines), placed in its rect by `alignment`. Sizes are
// in reference pixels. With `bestFit` a text wider than its rect shrinks, down to `minFontSize`.
// Texts let touches through unless made raycast targets.
class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  float fontSize = 32.0f;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;
  bool bestFit = false;
  float minFontSize = 10.0f;
  glm::vec4 outlineColor{0.0f};
  glm::vec4 shadowColor{0.0f};
  glm::vec2 shadowOffset{2.0f, -2.0f};  // reference pixels, y up: right and below by default

  void draw(DrawContext& context, const UiRect& rect, glm::vec4 tint) override;
  const std::string* shownText() const override { return &text; }

 private:
  glm::vec2 measured(UiSystem& system, float pixelSize);

  std::string measuredText_;
  float measuredSize_ = -1.0f;
  glm::vec2 measuredExtent_{0.0f};
};

}  // namespace engine::ui
