#pragma once

#include <cstdint>
#include <string>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/field_io.h"
#include "engine/core/reflection.h"
#include "engine/ui/geometry.h"
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

class Canvas;
class Graphic;
class RectMask;
class Selectable;

// The anchored position as data gives it; applied once, when the rect joins the interface.
struct AnchoredPositionData {
  glm::vec2 value{0.0f};
  bool given = false;
};
void readField(const nlohmann::json& v, AnchoredPositionData& out, FieldContext& ctx);

// The rectangle of an interface object, laid out inside its parent's rect (or its canvas).
// Units are reference pixels of the canvas, y up, as the object's transform uses them.
//
// The anchors are fractions of the parent's rect (0,0 its bottom-left corner, 1,1 its top-right);
// the rect spans the anchors plus `size`, so with both anchors at one point `size` is simply the
// width and height. The pivot is the point of the rect (in fractions of it) that the object's
// transform places. The transform is the truth for position: its local position is the pivot
// relative to the parent's pivot, and the anchored position is that place relative to the anchor
// point. Until the rect joins the interface (when it wakes, or its canvas does), the local position
// counts from the anchor point instead, as data writes it; the anchoredPosition field, when given,
// takes its place. When the parent changes size (another screen), layout moves the transform so
// that the anchored position stays. An object without a UiRect passes its parent's rect on
// unchanged.
class UiRect : public UiBehaviour {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 size{100.0f};

  glm::vec2 anchoredPosition() const;
  void setAnchoredPosition(glm::vec2 position);

  // Current width and height in the object's units, from the parent chain as it is now.
  glm::vec2 rectSize() const;
  float width() const { return rectSize().x; }
  float height() const { return rectSize().y; }
  // In the object's own units, relative to its pivot.
  LocalRect localRect() const;
  // In the parent's units, relative to the parent's pivot (the object's scale included).
  LocalRect rectInParent() const;

  // Results of the latest layout: the rect on the screen and screen pixels per unit.
  const Rect& pixelRect() const { return pixels_; }
  glm::vec2 pixelScale() const { return pixelScale_; }

  Graphic* graphic() const { return graphic_.get(); }
  Selectable* selectable() const { return selectable_.get(); }
  RectMask* mask() const { return mask_.get(); }
  Canvas* canvas() const { return canvas_.get(); }

 private:
  friend class UiSystem;
  friend class Graphic;
  friend class Selectable;
  friend class RectMask;
  friend class Canvas;
  friend void registerUiTypes(TypeRegistry& types);

  struct Placement {
    glm::vec2 reference{0.0f};  // the anchor point, in the parent's units
    glm::vec2 size{0.0f};
  };

  void attachTo(UiRect& self) override;
  Placement place(const LocalRect& parent) const;
  LocalRect parentRect() const;  // the parent's rect as it is now, in its own units
  // Keeps the anchored position when the anchor point has moved.
  void follow(glm::vec2 reference);

  AnchoredPositionData anchoredData_;
  glm::vec2 reference_{0.0f};  // anchor point the transform was last placed against
  Ref<Graphic> graphic_;
  Ref<Selectable> selectable_;
  Ref<RectMask> mask_;
  Ref<Canvas> canvas_;

  Rect pixels_;
  glm::vec2 pixelScale_{1.0f};
  std::uint64_t layoutPass_ = 0;
  int drawOrder_ = -1;
  bool tracked_ = false;
  bool reported_ = false;
  bool reportedVisible_ = false;
  bool textReported_ = false;
  std::string reportedText_;
};

}  // namespace engine::ui
