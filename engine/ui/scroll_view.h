#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/field_io.h"
#include "engine/core/game_object.h"
#include "engine/ui/pointer.h"
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

// What happens at the ends: free movement, a rubber band that springs back, or a hard stop.
enum class MovementType : std::uint8_t { Unrestricted, Elastic, Clamped };
void readField(const nlohmann::json& v, MovementType& out, FieldContext& ctx);

// Scrolls a content rect, a direct child of the viewport, by dragging. Let go, it coasts and slows
// down (inertia), or, with page snapping, settles on a page: the next or previous one when the drag
// passed `snapThreshold` of a page, the same one otherwise. Offsets and pages count from the
// content's left edge at the viewport's left edge (top at top, when vertical); a page is
// `pageSize` units wide, or the viewport's width when that is 0. Timing uses unscaled time, so a
// paused game still scrolls.
class ScrollView : public UiBehaviour, public PointerHandler {
 public:
  Ref<GameObject> content;
  Ref<GameObject> viewport;  // empty: the scroll view's own rect
  bool horizontal = true;
  bool vertical = false;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds the rubber band takes to spring back
  bool inertia = true;
  float decelerationRate = 0.135f;  // share of the speed kept after a second
  bool pageSnap = false;
  float pageSize = 0.0f;
  float snapThreshold = 0.2f;  // share of a page a drag must pass to turn it
  float snapDuration = 0.25f;  // seconds
  std::vector<std::function<void(int)>> onPageChanged;

  int page() const;
  int pageCount() const;
  void scrollToPage(int page, bool animate = true);
  void nextPage() { scrollToPage(page() + 1); }
  void previousPage() { scrollToPage(page() - 1); }

  // How far the content is scrolled, per axis, in the viewport's units; 0 is the start.
  glm::vec2 scrollOffset() const;
  void setScrollOffset(glm::vec2 offset);
  glm::vec2 maxScrollOffset() const;
  glm::vec2 velocity() const { return velocity_; }
  void stopMovement() { velocity_ = glm::vec2(0.0f); }
  bool dragging() const { return dragging_; }

  void start() override;
  void update() override;
  void onInitializeDrag(const PointerEvent& event) override;
  void onBeginDrag(const PointerEvent& event) override;
  void onDrag(const PointerEvent& event) override;
  void onEndDrag(const PointerEvent& event) override;
  bool acceptsPress() const override { return false; }

 private:
  int axis() const { return horizontal ? 0 : 1; }
  float pageStep() const;
  float pageOffset(int page) const;
  int nearestPage() const;
  void setPage(int page);
  void snapTo(int page);
  UiRect* viewportRect() const;
  UiRect* contentRect() const;

  bool dragging_ = false;
  bool snapping_ = false;
  glm::vec2 dragStartOffset_{0.0f};
  glm::vec2 dragStartPointer_{0.0f};
  int dragStartPage_ = 0;
  glm::vec2 velocity_{0.0f};
  glm::vec2 previousOffset_{0.0f};
  float snapFrom_ = 0.0f;
  float snapTo_ = 0.0f;
  float snapTime_ = 0.0f;
  int page_ = 0;
};

}  // namespace engine::ui
