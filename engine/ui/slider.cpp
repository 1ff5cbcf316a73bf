/*
 * Converts between a value from 0 to 1 and a place on the screen. A press or drag goes through
 * follow(), which turns the finger's position into a fraction of the track and hands it to
 * setValue(). Layout then calls beforeChildrenLayout(), which writes the value into the anchors of
 * fill and handle.
 */
#include "engine/ui/slider.h"

#include <algorithm>

#include "engine/ui/enum_names.h"
#include "engine/ui/ui_rect.h"

namespace engine::ui {
namespace {

constexpr std::string_view kDirections[] = {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};

}  // namespace

void readField(const nlohmann::json& v, SliderDirection& out, FieldContext&) { readNamedEnum(v, out, kDirections); }

void Slider::setValue(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  if (v == value) return;
  value = v;
  for (size_t i = 0; i < onValueChanged.size(); ++i) onValueChanged[i](value);
}

void Slider::beforeChildrenLayout() {
  const int axis = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
  const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  // Clamped again because `value` is public and can be set without setValue().
  const float v = std::clamp(value, 0.0f, 1.0f);
  if (GameObject* fill = fillRect.get()) {
    if (UiRect* r = fill->getComponent<UiRect>()) {
      // RightToLeft at 0.25 makes the fill span 0.75 to 1 and puts the handle at 0.75.
      r->anchorMin[axis] = reversed ? 1.0f - v : 0.0f;
      r->anchorMax[axis] = reversed ? 1.0f : v;
    }
  }
  if (GameObject* handle = handleRect.get()) {
    if (UiRect* r = handle->getComponent<UiRect>()) {
      r->anchorMin[axis] = r->anchorMax[axis] = reversed ? 1.0f - v : v;
    }
  }
}

void Slider::follow(glm::vec2 p) {
  if (!isInteractable()) return;
  const UiRect* area = &rect();
  if (GameObject* fill = fillRect.get(); fill && fill->parent()) {
    if (const UiRect* r = fill->parent()->getComponent<UiRect>()) area = r;
  }
  const Rect& px = area->pixelRect();
  const bool across = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  // A track with no extent would divide by zero below.
  if ((across && px.width <= 0.0f) || (!across && px.height <= 0.0f)) return;
  switch (direction) {
    case SliderDirection::LeftToRight: setValue((p.x - px.x) / px.width); break;
    case SliderDirection::RightToLeft: setValue(1.0f - (p.x - px.x) / px.width); break;
    // Screen y grows downwards, so the distance is taken from the bottom edge: a rect at y 100,
    // 200 high, touched at 150 gives (300 - 150) / 200 = 0.75.
    case SliderDirection::BottomToTop: setValue((px.y + px.height - p.y) / px.height); break;
    case SliderDirection::TopToBottom: setValue((p.y - px.y) / px.height); break;
  }
}

void Slider::onPointerDown(const PointerEvent& event) {
  Selectable::onPointerDown(event);
  follow(event.position);
}

void Slider::onDrag(const PointerEvent& event) { follow(event.position); }

}  // namespace engine::ui
