/*
 * Finds or makes the UiRect beside an interface component and joins the two once, linking the rect
 * before the component attaches to it.
 */
#include "engine/ui/ui_behaviour.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

void UiBehaviour::link() {
  if (linked_) return;
  // Set first, so that a nested call returns at once.
  linked_ = true;
  UiRect& r = rect();
  if (&r != this) r.link();
  attachTo(r);
}

UiRect& UiBehaviour::rect() {
  if (!rect_) {
    if (auto* self = dynamic_cast<UiRect*>(this)) {
      rect_ = self;
    } else if (auto* found = gameObject().getComponent<UiRect>()) {
      rect_ = found;
    } else {
      rect_ = &gameObject().addComponent<UiRect>();
    }
  }
  return *rect_;
}

UiSystem* UiBehaviour::system() const { return world().service<UiSystem>(); }

}  // namespace engine::ui
