#pragma once

#include <glm/vec2.hpp>

#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

// The root of an interface tree, drawn over the 3D view. Its rect is the whole screen, measured in
// reference pixels: the screen is scaled from the reference resolution by matching its width (0),
// its height (1), or a blend between them. Canvases draw in order of `sortOrder`, then in the order
// they joined. A canvas object should be a root object: its transform is set to the screen.
class Canvas : public UiBehaviour {
 public:
  glm::vec2 referenceResolution{540.0f, 960.0f};
  float matchWidthOrHeight = 0.5f;
  int sortOrder = 0;

  float scaleFactor() const;  // screen pixels per reference pixel
  glm::vec2 size() const;     // the screen in reference pixels
  glm::vec2 screenSize() const;

 protected:
  void attachTo(UiRect& rect) override;
};

}  // namespace engine::ui
