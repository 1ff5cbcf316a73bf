/*
 * Records the first mask attached to a rect as its mask.
 */
#include "engine/ui/rect_mask.h"

#include "engine/ui/ui_rect.h"

namespace engine::ui {

void RectMask::attachTo(UiRect& rect) {
  if (!rect.mask_) rect.mask_ = this;
}

}  // namespace engine::ui
