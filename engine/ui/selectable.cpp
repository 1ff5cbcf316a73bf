/*
 * Turns a control's settings and pressed state into the tint that drawing uses and the scale that
 * layout uses. A press registers only while the control is interactable, but a release clears it
 * regardless.
 */
#include "engine/ui/selectable.h"

#include "engine/ui/enum_names.h"
#include "engine/ui/ui_rect.h"

namespace engine::ui {
namespace {

constexpr std::string_view kTransitions[] = {"None", "ColorTint", "Scale"};

}  // namespace

void readField(const nlohmann::json& v, Transition& out, FieldContext&) { readNamedEnum(v, out, kTransitions); }

glm::vec4 Selectable::tint() const {
  if (transition != Transition::ColorTint) return glm::vec4(1.0f);
  if (!isInteractable()) return disabledColor;
  return pressed_ ? pressedColor : normalColor;
}

float Selectable::visualScale() const {
  return transition == Transition::Scale && pressed_ && isInteractable() ? pressedScale : 1.0f;
}

void Selectable::onPointerDown(const PointerEvent&) {
  if (isInteractable()) pressed_ = true;
}

void Selectable::onPointerUp(const PointerEvent&) { pressed_ = false; }

void Selectable::attachTo(UiRect& rect) {
  // The first control to attach keeps the rect's slot.
  if (!rect.selectable_) rect.selectable_ = this;
}

}  // namespace engine::ui
