/*
 * Flips an on/off state by click or by code, updating the mark object before the listeners hear of
 * the new state.
 */
#include "engine/ui/toggle.h"

namespace engine::ui {

void Toggle::setIsOn(bool on) {
  if (on == isOn) return;
  isOn = on;
  showMark();
  for (size_t i = 0; i < onValueChanged.size(); ++i) onValueChanged[i](isOn);
}

void Toggle::flip() {
  if (isInteractable()) setIsOn(!isOn);
}

void Toggle::onPointerClick(const PointerEvent&) { flip(); }

void Toggle::showMark() {
  if (GameObject* m = mark.get()) m->setActive(isOn);
}

}  // namespace engine::ui
