#pragma once

#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

// Clips what is drawn under it, and what its children take of touches, to its rect: the viewport
// of a scroll view.
class RectMask : public UiBehaviour {
 protected:
  void attachTo(UiRect& rect) override;
};

}  // namespace engine::ui
