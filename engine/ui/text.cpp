#include "engine/ui/text.h"

#include <algorithm>

#include "engine/ui/enum_names.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {
namespace {

constexpr std::string_view kAnchors[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                         "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};

}  // namespace

void readField(const nlohmann::json& v, TextAnchor& out, FieldContext&) { readNamedEnum(v, out, kAnchors); }

glm::vec2 Text::measured(UiSystem& system, float pixelSize) {
  if (pixelSize != measuredSize_ || text != measuredText_) {
    measuredText_ = text;
    measuredSize_ = pixelSize;
    measuredExtent_ = system.measureText(text, pixelSize);
  }
  return measuredExtent_;
}

void Text::draw(DrawContext& context, const UiRect& rect, glm::vec4 tint) {
  const glm::vec4 c = color * tint;
  if (c.a <= 0.0f || text.empty()) return;
  const Rect& r = rect.pixelRect();
  const float scale = rect.pixelScale().y;
  float size = fontSize * scale;
  if (size <= 0.0f) return;
  glm::vec2 extent = measured(context.system, size);
  if (bestFit && extent.x > r.width && extent.x > 0.0f) {
    // Text width grows with its size, so one measurement gives the size that fits.
    const float fitted = std::max(size * r.width / extent.x, minFontSize * scale);
    if (fitted < size) {
      extent *= fitted / size;
      size = fitted;
    }
  }

  const int column = static_cast<int>(alignment) % 3;
  const int row = static_cast<int>(alignment) / 3;
  DrawText d;
  d.align = column == 0 ? HorizontalAlign::Left : column == 1 ? HorizontalAlign::Center : HorizontalAlign::Right;
  d.position.x = column == 0 ? r.x : column == 1 ? r.x + r.width * 0.5f : r.x + r.width;
  d.position.y = row == 0 ? r.y : row == 1 ? r.y + (r.height - extent.y) * 0.5f : r.y + r.height - extent.y;
  d.size = size;
  d.color = c;
  d.bold = bold;
  d.outlineColor = outlineColor * glm::vec4(1.0f, 1.0f, 1.0f, tint.a);
  d.shadowColor = shadowColor * glm::vec4(1.0f, 1.0f, 1.0f, tint.a);
  d.shadowOffset = glm::vec2(shadowOffset.x, -shadowOffset.y) * scale;
  context.list.text(d, text);
}

}  // namespace engine::ui
