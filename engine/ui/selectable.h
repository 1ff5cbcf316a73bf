#pragma once

#include <cstdint>

#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/field_io.h"
#include "engine/ui/pointer.h"
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

// How a control shows that it is pressed or not interactable: by tinting the graphic on its
// object, or by scaling its rect (and everything in it) about the pivot.
enum class Transition : std::uint8_t { None, ColorTint, Scale };
void readField(const nlohmann::json& v, Transition& out, FieldContext& ctx);

// Base of the controls the finger works: buttons, sliders, toggles.
class Selectable : public UiBehaviour, public PointerHandler {
 public:
  bool interactable = true;
  Transition transition = Transition::ColorTint;
  glm::vec4 normalColor{1.0f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float pressedScale = 0.92f;

  bool isInteractable() const { return interactable && isActiveAndEnabled(); }
  bool isPressed() const { return pressed_; }
  glm::vec4 tint() const;
  float visualScale() const;

  // Layout calls this before it lays out the children: a control may place its parts. It is also
  // called when layout looks for changes, so it places them from the control's own state alone.
  virtual void beforeChildrenLayout() {}

  void onDisable() override { pressed_ = false; }
  void onPointerDown(const PointerEvent& event) override;
  void onPointerUp(const PointerEvent& event) override;
  bool acceptsDrag() const override { return false; }

 protected:
  void attachTo(UiRect& rect) override;

 private:
  bool pressed_ = false;
};

}  // namespace engine::ui
