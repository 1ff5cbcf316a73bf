#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

glm::vec2 Canvas::screenSize() const {
  const UiSystem* s = system();
  return s ? s->screenSize() : referenceResolution;
}

float Canvas::scaleFactor() const {
  const glm::vec2 screen = screenSize();
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  // Blending in log space keeps a half-way match fair to both sides.
  const float byWidth = std::log2(screen.x / referenceResolution.x);
  const float byHeight = std::log2(screen.y / referenceResolution.y);
  return std::exp2(byWidth + (byHeight - byWidth) * std::clamp(matchWidthOrHeight, 0.0f, 1.0f));
}

glm::vec2 Canvas::size() const { return screenSize() / scaleFactor(); }

void Canvas::attachTo(UiRect& rect) {
  rect.canvas_ = this;
  rect.pivot = glm::vec2(0.5f);
  if (UiSystem* s = system()) s->addCanvas(*this);
  // Hidden panels join now too, so that they are known before they are first shown.
  std::vector<UiBehaviour*> tree;
  gameObject().getComponentsInChildren(tree, true);
  for (UiBehaviour* b : tree) b->link();
}

}  // namespace engine::ui
