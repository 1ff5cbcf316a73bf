#pragma once

#include <functional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

// An on/off control: a click flips it; its mark object is shown exactly while it is on.
class Toggle : public Selectable {
 public:
  bool isOn = true;
  Ref<GameObject> mark;
  std::vector<std::function<void(bool)>> onValueChanged;

  // Tells the listeners when the state changes. Setting `isOn` itself does not.
  void setIsOn(bool on);
  // What a click does: flips the state when interactable.
  void flip();

  void onEnable() override { showMark(); }
  void onPointerClick(const PointerEvent& event) override;

 private:
  void showMark();
};

}  // namespace engine::ui
