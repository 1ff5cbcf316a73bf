/*
 * Works out a rect's place and size from its anchors and keeps the transform in step with them.
 * place() does the arithmetic, while the size queries climb the parents until a canvas gives its
 * own size. `reference_` holds the anchor point last used, which separates the anchored position
 * from the local one.
 */
#include "engine/ui/ui_rect.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

void readField(const nlohmann::json& v, AnchoredPositionData& out, FieldContext& ctx) {
  engine::readField(v, out.value, ctx);
  out.given = true;
}

void UiRect::attachTo(UiRect&) {
  if (UiSystem* s = system()) s->track(*this);
  // Until now the local position counted from the anchor point, as data writes it; from now on it
  // counts from the parent's pivot, as transforms do.
  const glm::vec2 anchored = anchoredData_.given ? anchoredData_.value : glm::vec2(gameObject().localPosition());
  // Must be known before setAnchoredPosition(), which adds it.
  reference_ = place(parentRect()).reference;
  setAnchoredPosition(anchored);
}

glm::vec2 UiRect::anchoredPosition() const { return glm::vec2(gameObject().localPosition()) - reference_; }

void UiRect::setAnchoredPosition(glm::vec2 position) {
  GameObject& o = gameObject();
  o.setLocalPosition(glm::vec3(reference_ + position, o.localPosition().z));
}

void UiRect::follow(glm::vec2 reference) {
  if (reference == reference_) return;
  GameObject& o = gameObject();
  // Moves by the anchor point's own shift: when it goes from 100 to 150, a position of 105 becomes
  // 155.
  o.setLocalPosition(o.localPosition() + glm::vec3(reference - reference_, 0.0f));
  reference_ = reference;
}

UiRect::Placement UiRect::place(const LocalRect& parent) const {
  const glm::vec2 low = parent.min + anchorMin * parent.size;
  const glm::vec2 high = parent.min + anchorMax * parent.size;
  // In a parent 400 wide starting at -200, anchors 0 and 1, pivot 0.5 and size -20 give reference
  // 0 and width 380.
  return {low + (high - low) * pivot, high - low + size};
}

LocalRect UiRect::parentRect() const {
  for (GameObject* p = gameObject().parent(); p; p = p->parent()) {
    if (const UiRect* r = p->getComponent<UiRect>()) return r->localRect();
  }
  return {};
}

glm::vec2 UiRect::rectSize() const {
  if (const Canvas* c = canvas_.get()) return c->size();
  return place(parentRect()).size;
}

LocalRect UiRect::localRect() const {
  const glm::vec2 s = rectSize();
  return {-pivot * s, s};
}

LocalRect UiRect::rectInParent() const {
  const GameObject& o = gameObject();
  const glm::vec2 s = rectSize() * glm::vec2(o.localScale());
  return {glm::vec2(o.localPosition()) - pivot * s, s};
}

}  // namespace engine::ui
