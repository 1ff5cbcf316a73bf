#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "engine/ui/draw_list.h"
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

class UiRect;
class UiSystem;

struct DrawContext {
  DrawList& list;
  UiSystem& system;
};

// Something drawn in an interface rect. It shows while its object is active in the hierarchy and
// the graphic itself is enabled. Raycast targets take touches; others let them through.
class Graphic : public UiBehaviour {
 public:
  glm::vec4 color{1.0f};
  bool raycastTarget = true;

  // Adds this graphic's commands, with `tint` from the button it belongs to.
  virtual void draw(DrawContext& context, const UiRect& rect, glm::vec4 tint) = 0;
  // The string it shows, for graphics that show one.
  virtual const std::string* shownText() const { return nullptr; }

 protected:
  void attachTo(UiRect& rect) override;
};

}  // namespace engine::ui
