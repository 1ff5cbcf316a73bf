#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine::ui {

class UiRect;
class UiSystem;

// Base of the interface's components. Each lives on an object with a UiRect (made when missing)
// and joins the interface system when it wakes, or earlier when its canvas finds it: a canvas
// links its whole tree, inactive parts included, so that hidden panels are known from the start.
class UiBehaviour : public Component {
 public:
  void awake() override { link(); }

  // Joins the object's rect and the interface system; later calls do nothing.
  void link();
  UiRect& rect();

 protected:
  // Tells the rect what this component is to it.
  virtual void attachTo(UiRect& /*rect*/) {}
  UiSystem* system() const;

 private:
  Ref<UiRect> rect_;
  bool linked_ = false;
};

}  // namespace engine::ui
