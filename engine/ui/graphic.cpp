/*
 * Lets the first graphic attached claim the rect; later ones change nothing.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/ui_rect.h"

namespace engine::ui {

void Graphic::attachTo(UiRect& rect) {
  if (!rect.graphic_) rect.graphic_ = this;
}

}  // namespace engine::ui
