#pragma once

#include <glm/vec2.hpp>

namespace engine::ui {

// One pointer event. Positions are screen pixels, origin at the top-left corner, y down, as
// Input reports touches; `scale` turns them into the reference pixels of the canvas pressed.
struct PointerEvent {
  int pointerId = 0;              // the finger
  glm::vec2 pressPosition{0.0f};  // where the press began
  glm::vec2 position{0.0f};       // where the finger is now
  glm::vec2 delta{0.0f};          // since this pointer's previous event
  float scale = 1.0f;             // screen pixels per reference pixel
};

// Mixed into a component that takes pointer events. The press goes to the nearest handler on or
// above the touched raycast target that accepts presses; a drag, once the finger has moved past
// the system's threshold, to the nearest that accepts drags. A drag cancels the click, and when
// the two handlers differ the press ends (pointer up) as the drag begins. A click is a release,
// without a drag, over the handler that was pressed. Only enabled components on active objects
// receive events.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;

  virtual void onPointerDown(const PointerEvent&) {}
  virtual void onPointerUp(const PointerEvent&) {}
  virtual void onPointerClick(const PointerEvent&) {}
  // At the press, to the handler that would take a drag: e.g. to stop a scroll still coasting.
  virtual void onInitializeDrag(const PointerEvent&) {}
  virtual void onBeginDrag(const PointerEvent&) {}
  virtual void onDrag(const PointerEvent&) {}
  virtual void onEndDrag(const PointerEvent&) {}

  virtual bool acceptsPress() const { return true; }
  virtual bool acceptsDrag() const { return true; }
};

}  // namespace engine::ui
