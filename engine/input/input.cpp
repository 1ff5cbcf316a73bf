/*
 * Events change a list of fingers as they arrive, and beginFrame copies that list once per frame
 * into the touches that readers see. handleSdlEvent scales SDL positions to screen pixels and
 * passes them to the mouse, key and touch feeds, which decide who may hold a finger and then share
 * fingerDown, fingerMove and lift. Lifting only marks a finger: one beginFrame reports the end and
 * the next erases the entry.
 */
#include "engine/input/input.h"

#include <algorithm>

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_touch.h>

namespace engine {
namespace {

constexpr size_t kTypicalFingers = 10;

}  // namespace

Input::Input() {
  fingers_.reserve(kTypicalFingers);
  touches_.reserve(kTypicalFingers);
  sdlFingers_.reserve(kTypicalFingers);
}

// Skips lifted fingers, so an id pressed again before its end is reported gets a second entry and
// the ending one is left as it was. The pointer holds only until fingers_ grows or shrinks.
Input::Finger* Input::down(int id) {
  for (Finger& f : fingers_) {
    if (f.id == id && !f.lifted) return &f;
  }
  return nullptr;
}

void Input::fingerDown(int id, glm::vec2 position) {
  if (Finger* f = down(id)) {
    f->position = position;
    return;
  }
  Finger f;
  f.id = id;
  f.position = position;
  f.pressPosition = position;
  f.reported = position;
  fingers_.push_back(f);
}

void Input::fingerMove(int id, glm::vec2 position) {
  if (Finger* f = down(id)) f->position = position;
}

// down() no longer finds a lifted finger, so the first lift decides between ended and cancelled.
void Input::lift(int id, bool cancelled) {
  if (Finger* f = down(id)) {
    f->lifted = true;
    f->cancelled = cancelled;
  }
}

void Input::fingerUp(int id) { lift(id, false); }
void Input::fingerCancel(int id) { lift(id, true); }

void Input::cancelAll() {
  for (Finger& f : fingers_) {
    // A finger already lifted but not yet reported keeps its normal end.
    if (!f.lifted) {
      f.lifted = true;
      f.cancelled = true;
    }
  }
  // With these forgotten, a release that still arrives for such a finger, button or key is
  // ignored.
  sdlFingers_.clear();
  mouseDown_ = false;
  keyDown_ = false;
}

void Input::liftAll() {
  for (Finger& f : fingers_) f.lifted = true;
  sdlFingers_.clear();
  mouseDown_ = false;
  keyDown_ = false;
}

void Input::mouseDown(glm::vec2 position) {
  // The last test covers a finger 0 fed directly through fingerDown, which sets neither flag.
  if (mouseDown_ || keyDown_ || !sdlFingers_.empty() || down(kMouseFinger)) return;
  mouseDown_ = true;
  fingerDown(kMouseFinger, position);
}

void Input::mouseMove(glm::vec2 position) {
  if (mouseDown_) fingerMove(kMouseFinger, position);
}

void Input::mouseUp(glm::vec2 position) {
  if (!mouseDown_) return;
  mouseDown_ = false;
  // Moved before lifting, since fingerMove ignores a lifted finger and the last delta would be
  // lost.
  fingerMove(kMouseFinger, position);
  fingerUp(kMouseFinger);
}

void Input::fingerKeyDown() {
  if (mouseDown_ || keyDown_ || !sdlFingers_.empty() || down(kMouseFinger)) return;
  keyDown_ = true;
  fingerDown(kMouseFinger);
}

void Input::fingerKeyUp() {
  if (!keyDown_) return;
  keyDown_ = false;
  fingerUp(kMouseFinger);
}

void Input::touchDown(std::int64_t device, std::int64_t finger, glm::vec2 position) {
  const auto known =
      std::ranges::any_of(sdlFingers_, [&](const SdlFinger& s) { return s.device == device && s.finger == finger; });
  if (known) return;
  // While the mouse holds finger 0, a first touch gets id 1.
  const int id = freeId();
  sdlFingers_.push_back({device, finger, id});
  fingerDown(id, position);
}

void Input::touchMove(std::int64_t device, std::int64_t finger, glm::vec2 position) {
  for (const SdlFinger& s : sdlFingers_) {
    if (s.device == device && s.finger == finger) fingerMove(s.id, position);
  }
}

void Input::touchUp(std::int64_t device, std::int64_t finger, glm::vec2 position) {
  const auto it =
      std::ranges::find_if(sdlFingers_, [&](const SdlFinger& s) { return s.device == device && s.finger == finger; });
  if (it == sdlFingers_.end()) return;
  fingerMove(it->id, position);
  fingerUp(it->id);
  sdlFingers_.erase(it);
}

void Input::beginFrame() {
  // Fingers whose end the last frame reported are gone now.
  std::erase_if(fingers_, [](const Finger& f) {
    return f.published && (f.phase == TouchPhase::Ended || f.phase == TouchPhase::Cancelled);
  });
  touches_.clear();
  for (Finger& f : fingers_) {
    glm::vec2 delta{0.0f};
    if (!f.published) {
      // A finger lifted before any frame saw it still begins first, so a quick tap is not lost.
      f.published = true;
      f.phase = TouchPhase::Began;
    } else if (f.lifted) {
      delta = f.position - f.reported;
      f.phase = f.cancelled ? TouchPhase::Cancelled : TouchPhase::Ended;
    } else {
      // With x reported at 100 and moves to 110 and 130 since, one Moved carries a delta of 30; a
      // finger that went back to 100 is Stationary.
      delta = f.position - f.reported;
      f.phase = delta != glm::vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    f.reported = f.position;
    touches_.push_back({f.id, f.position, delta, f.pressPosition, f.phase});
  }
}

// The pointer is into touches_, so it holds only until the next beginFrame.
const Touch* Input::findTouch(int fingerId) const {
  for (const Touch& t : touches_) {
    if (t.fingerId == fingerId) return &t;
  }
  return nullptr;
}

int Input::freeId() const {
  // The lowest id no finger holds, an ending one included, so ids stay small and unique per frame.
  for (int id = 0;; ++id) {
    // The loop ends because n fingers hold at most n ids: with 0 and 2 taken it returns 1.
    const bool taken = std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
    if (!taken) return id;
  }
}

bool Input::handleSdlEvent(const SDL_Event& event, glm::vec2 windowSize) {
  // Mouse positions come in window units. For a screen 1080 pixels wide in a window 540 units wide
  // the factor is 2, so mouse x 100 becomes 200. A window size of zero gives a factor of 1 instead
  // of a division by zero.
  const glm::vec2 perWindowUnit =
      glm::vec2(windowSize.x > 0 ? screen_.x / windowSize.x : 1.0f, windowSize.y > 0 ? screen_.y / windowSize.y : 1.0f);
  switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& e = event.tfinger;
      if (e.touchId == SDL_MOUSE_TOUCHID) return true;  // SDL's copy of a mouse event
      // SDL gives finger positions as fractions of the window, so the window size plays no part
      // here.
      const glm::vec2 at = glm::vec2(e.x, e.y) * screen_;
      if (event.type == SDL_FINGERDOWN) touchDown(e.touchId, e.fingerId, at);
      if (event.type == SDL_FINGERMOTION) touchMove(e.touchId, e.fingerId, at);
      if (event.type == SDL_FINGERUP) touchUp(e.touchId, e.fingerId, at);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const SDL_MouseButtonEvent& e = event.button;
      if (e.which == SDL_TOUCH_MOUSEID || e.button != SDL_BUTTON_LEFT) return true;
      const glm::vec2 at = glm::vec2(e.x, e.y) * perWindowUnit;
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        mouseDown(at);
      } else {
        mouseUp(at);
      }
      return true;
    }
    case SDL_MOUSEMOTION: {
      const SDL_MouseMotionEvent& e = event.motion;
      if (e.which != SDL_TOUCH_MOUSEID) mouseMove(glm::vec2(e.x, e.y) * perWindowUnit);
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (event.key.keysym.sym != SDLK_SPACE) return false;
      if (event.key.repeat != 0) return true;
      if (event.type == SDL_KEYDOWN) {
        fingerKeyDown();
      } else {
        fingerKeyUp();
      }
      return true;
    }
    default: return false;
  }
}

}  // namespace engine
