/*
 * Moves a content rect by changing its anchored position, in one of three modes: following a drag,
 * easing to a page, or coasting and springing back. Pointer events switch modes and update()
 * advances them by unscaled time. The offset is not stored but measured from the two rects each
 * time, so setScrollOffset() shifts the content by a difference. page_ holds the last reported
 * page, and changing it through setPage() tells the listeners.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/smooth_damp.h"
#include "engine/core/time.h"
#include "engine/ui/enum_names.h"
#include "engine/ui/ui_rect.h"

namespace engine::ui {
namespace {

constexpr std::string_view kMovementTypes[] = {"Unrestricted", "Elastic", "Clamped"};

// How far content goes when dragged `overflow` past its end: less and less, never past the view.
float rubber(float overflow, float viewSize) {
  if (viewSize <= 0.0f) return 0.0f;
  // Example: 100 units past the end of a 550 view give 100 * 0.55 / 550 = 0.1, then (1 - 1 / 1.1)
  // * 550 = 50 units shown. The sign of the overflow is kept.
  return (1.0f - 1.0f / (std::abs(overflow) * 0.55f / viewSize + 1.0f)) * viewSize * (overflow < 0 ? -1.0f : 1.0f);
}

}  // namespace

void readField(const nlohmann::json& v, MovementType& out, FieldContext&) { readNamedEnum(v, out, kMovementTypes); }

UiRect* ScrollView::viewportRect() const {
  GameObject* v = viewport.get();
  return (v ? v : &gameObject())->getComponent<UiRect>();
}

UiRect* ScrollView::contentRect() const {
  GameObject* c = content.get();
  return c ? c->getComponent<UiRect>() : nullptr;
}

glm::vec2 ScrollView::scrollOffset() const {
  const UiRect* vp = viewportRect();
  const UiRect* c = contentRect();
  if (!vp || !c) return glm::vec2(0.0f);
  const LocalRect v = vp->localRect();
  const LocalRect r = c->rectInParent();
  // Both axes grow as later parts of the content come into view: with the view's left edge at -270
  // and the content's at -570, the offset is 300.
  return {v.min.x - r.min.x, r.max().y - v.max().y};
}

void ScrollView::setScrollOffset(glm::vec2 offset) {
  UiRect* c = contentRect();
  if (!c) return;
  const glm::vec2 d = offset - scrollOffset();
  // Scrolling on moves the content left but up, hence the opposite signs.
  c->setAnchoredPosition(c->anchoredPosition() + glm::vec2(-d.x, d.y));
}

glm::vec2 ScrollView::maxScrollOffset() const {
  const UiRect* vp = viewportRect();
  const UiRect* c = contentRect();
  if (!vp || !c) return glm::vec2(0.0f);
  return glm::max(c->rectInParent().size - vp->rectSize(), glm::vec2(0.0f));
}

float ScrollView::pageStep() const {
  if (pageSize > 0.0f) return pageSize;
  const UiRect* vp = viewportRect();
  const float view = vp ? vp->rectSize()[axis()] : 0.0f;
  return view > 0.0f ? view : 1.0f;
}

int ScrollView::pageCount() const {
  const float longest = maxScrollOffset()[axis()];
  // The small allowance stops rounding noise from adding a page: a range of 1080 over a step of
  // 540 gives 3 pages, and so does 1080.1.
  return 1 + static_cast<int>(std::ceil(longest / pageStep() - 1e-3f));
}

float ScrollView::pageOffset(int page) const {
  // The last page may be a partial step away: with a step of 540 and a range of 700, page 2 sits
  // at 700.
  return std::min(static_cast<float>(page) * pageStep(), maxScrollOffset()[axis()]);
}

int ScrollView::nearestPage() const {
  const float at = scrollOffset()[axis()];
  int best = 0;
  for (int p = 1, n = pageCount(); p < n; ++p) {
    // A tie keeps the earlier page.
    if (std::abs(at - pageOffset(p)) < std::abs(at - pageOffset(best))) best = p;
  }
  return best;
}

// During a snap the destination counts, so two quick nextPage() calls move two pages.
int ScrollView::page() const { return snapping_ ? page_ : nearestPage(); }

void ScrollView::setPage(int page) {
  if (page == page_) return;
  page_ = page;
  for (size_t i = 0; i < onPageChanged.size(); ++i) onPageChanged[i](page_);
}

void ScrollView::snapTo(int page) {
  velocity_ = glm::vec2(0.0f);
  // If the page changes, listeners hear of it before the content moves.
  setPage(page);
  glm::vec2 offset = scrollOffset();
  snapFrom_ = offset[axis()];
  snapTo_ = pageOffset(page);
  snapTime_ = 0.0f;
  snapping_ = snapDuration > 0.0f;
  if (!snapping_) {
    offset[axis()] = snapTo_;
    setScrollOffset(offset);
  }
}

void ScrollView::scrollToPage(int page, bool animate) {
  page = std::clamp(page, 0, pageCount() - 1);
  if (animate) {
    snapTo(page);
    return;
  }
  snapping_ = false;
  velocity_ = glm::vec2(0.0f);
  setPage(page);
  glm::vec2 offset = scrollOffset();
  offset[axis()] = pageOffset(page);
  setScrollOffset(offset);
}

void ScrollView::start() {
  // Set directly, so the starting page is not announced.
  page_ = nearestPage();
  previousOffset_ = scrollOffset();
}

void ScrollView::onInitializeDrag(const PointerEvent&) { velocity_ = glm::vec2(0.0f); }

void ScrollView::onBeginDrag(const PointerEvent& event) {
  if ((!horizontal && !vertical) || !contentRect()) return;
  dragging_ = true;
  snapping_ = false;
  dragStartOffset_ = scrollOffset();
  // From the press, not from where the threshold was passed: the content stays under the finger.
  dragStartPointer_ = event.pressPosition;
  dragStartPage_ = nearestPage();
  previousOffset_ = dragStartOffset_;
}

void ScrollView::onDrag(const PointerEvent& event) {
  if (!dragging_) return;
  const UiRect* vp = viewportRect();
  const glm::vec2 scale = vp->pixelScale();
  if (scale.x <= 0.0f || scale.y <= 0.0f) return;
  // Screen y runs down and content y up, so one subtraction serves both axes.
  glm::vec2 offset = dragStartOffset_ - (event.position - dragStartPointer_) / scale;
  const glm::vec2 longest = maxScrollOffset();
  const glm::vec2 view = vp->rectSize();
  for (int i = 0; i < 2; ++i) {
    if (!(i == 0 ? horizontal : vertical)) {
      offset[i] = dragStartOffset_[i];
      continue;
    }
    if (movementType == MovementType::Clamped) {
      offset[i] = std::clamp(offset[i], 0.0f, longest[i]);
    } else if (movementType == MovementType::Elastic) {
      if (offset[i] < 0.0f) offset[i] = rubber(offset[i], view[i]);
      if (offset[i] > longest[i]) offset[i] = longest[i] + rubber(offset[i] - longest[i], view[i]);
    }
  }
  setScrollOffset(offset);
}

void ScrollView::onEndDrag(const PointerEvent&) {
  if (!dragging_) return;
  dragging_ = false;
  // Without page snapping the speed gathered while dragging stays, and update() coasts on it.
  if (!pageSnap) return;
  const float step = pageStep();
  const float moved = scrollOffset()[axis()] - pageOffset(dragStartPage_);
  int target = dragStartPage_;
  if (std::abs(moved) >= snapThreshold * step) {
    // A drag past the threshold turns at least one page: with a step of 540 and a threshold of
    // 0.2, 120 units round to 0 but count as 1, and 900 round to 2.
    const int pages = std::max(1, static_cast<int>(std::lround(std::abs(moved) / step)));
    target += moved > 0.0f ? pages : -pages;
  }
  snapTo(std::clamp(target, 0, pageCount() - 1));
}

void ScrollView::update() {
  const float dt = time().unscaledDeltaTime;
  if (dt <= 0.0f || !contentRect() || !viewportRect()) return;
  glm::vec2 offset = scrollOffset();
  if (dragging_) {
    // Follows the finger's recent speed, so that letting go throws the content.
    velocity_ = glm::mix(velocity_, (offset - previousOffset_) / dt, std::min(1.0f, dt * 10.0f));
    previousOffset_ = offset;
    return;
  }
  if (snapping_) {
    snapTime_ += dt / snapDuration;
    const float u = std::clamp(snapTime_, 0.0f, 1.0f);
    // Eases in and out: a quarter of the time covers 0.0625 * 2.5, about 0.16 of the way.
    offset[axis()] = snapFrom_ + (snapTo_ - snapFrom_) * (u * u * (3.0f - 2.0f * u));
    setScrollOffset(offset);
    if (snapTime_ >= 1.0f) snapping_ = false;
    previousOffset_ = offset;
    return;
  }
  const glm::vec2 longest = maxScrollOffset();
  const glm::vec2 before = offset;
  for (int i = 0; i < 2; ++i) {
    if (!(i == 0 ? horizontal : vertical)) {
      velocity_[i] = 0.0f;
      continue;
    }
    const float outside = offset[i] < 0.0f ? offset[i] : offset[i] > longest[i] ? offset[i] - longest[i] : 0.0f;
    if (movementType == MovementType::Elastic && outside != 0.0f) {
      // The end that was passed: 0 or the longest offset.
      const float edge = offset[i] - outside;
      offset[i] = smoothDamp(offset[i], edge, velocity_[i], elasticity, dt);
      if (std::abs(offset[i] - edge) < 0.01f) {  // the spring only nears the edge; land on it
        offset[i] = edge;
        velocity_[i] = 0.0f;
      }
    } else if (inertia) {
      // The exponent makes the decay independent of the frame rate: two half steps multiply to the
      // same share as one whole step.
      velocity_[i] *= std::pow(decelerationRate, dt);
      if (std::abs(velocity_[i]) < 1.0f) velocity_[i] = 0.0f;
      offset[i] += velocity_[i] * dt;
    } else {
      velocity_[i] = 0.0f;
    }
    if (movementType == MovementType::Clamped && (offset[i] < 0.0f || offset[i] > longest[i])) {
      offset[i] = std::clamp(offset[i], 0.0f, longest[i]);
      velocity_[i] = 0.0f;
    }
  }
  previousOffset_ = offset;
  // Content at rest leaves here, so its position is not rewritten each frame.
  if (offset == before) return;
  setScrollOffset(offset);
  setPage(nearestPage());
}

}  // namespace engine::ui
