#include "engine/input/input.h"

#include <algorithm>

#include <SDL2/SDL_events.h>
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
    if (!f.lifted) {
      f.lifted = true;
      f.cancelled = true;
    }
  }
  sdlFingers_.clear();
  mouseDown_ = false;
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
      delta = f.position - f.reported;
      f.phase = delta != glm::vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    f.reported = f.position;
    touches_.push_back({f.id, f.position, delta, f.pressPosition, f.phase});
  }
}

const Touch* Input::findTouch(int fingerId) const {
  for (const Touch& t : touches_) {
    if (t.fingerId == fingerId) return &t;
  }
  return nullptr;
}

int Input::freeId() const {
  // The lowest id no finger holds, an ending one included, so ids stay small and unique per frame.
  for (int id = 0;; ++id) {
    const bool taken = std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
    if (!taken) return id;
  }
}

bool Input::handleSdlEvent(const SDL_Event& event, glm::vec2 windowSize) {
  const glm::vec2 perWindowUnit =
      glm::vec2(windowSize.x > 0 ? screen_.x / windowSize.x : 1.0f, windowSize.y > 0 ? screen_.y / windowSize.y : 1.0f);
  auto findSdl = [this](const SDL_TouchFingerEvent& e) {
    return std::find_if(sdlFingers_.begin(), sdlFingers_.end(),
                        [&](const SdlFinger& s) { return s.device == e.touchId && s.finger == e.fingerId; });
  };

  switch (event.type) {
    case SDL_FINGERDOWN: {
      const SDL_TouchFingerEvent& e = event.tfinger;
      if (e.touchId == SDL_MOUSE_TOUCHID) return true;  // SDL's copy of a mouse event
      if (findSdl(e) != sdlFingers_.end()) return true;
      const int id = freeId();
      sdlFingers_.push_back({e.touchId, e.fingerId, id});
      fingerDown(id, glm::vec2(e.x, e.y) * screen_);
      return true;
    }
    case SDL_FINGERMOTION: {
      const SDL_TouchFingerEvent& e = event.tfinger;
      if (auto it = findSdl(e); it != sdlFingers_.end()) fingerMove(it->id, glm::vec2(e.x, e.y) * screen_);
      return true;
    }
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& e = event.tfinger;
      if (auto it = findSdl(e); it != sdlFingers_.end()) {
        fingerMove(it->id, glm::vec2(e.x, e.y) * screen_);
        fingerUp(it->id);
        sdlFingers_.erase(it);
      }
      return true;
    }
    case SDL_MOUSEBUTTONDOWN: {
      const SDL_MouseButtonEvent& e = event.button;
      if (e.which == SDL_TOUCH_MOUSEID || e.button != SDL_BUTTON_LEFT) return true;
      if (mouseDown_ || !sdlFingers_.empty() || down(kMouseFinger)) return true;
      mouseDown_ = true;
      fingerDown(kMouseFinger, glm::vec2(e.x, e.y) * perWindowUnit);
      return true;
    }
    case SDL_MOUSEMOTION: {
      const SDL_MouseMotionEvent& e = event.motion;
      if (e.which != SDL_TOUCH_MOUSEID && mouseDown_) fingerMove(kMouseFinger, glm::vec2(e.x, e.y) * perWindowUnit);
      return true;
    }
    case SDL_MOUSEBUTTONUP: {
      const SDL_MouseButtonEvent& e = event.button;
      if (e.which == SDL_TOUCH_MOUSEID || e.button != SDL_BUTTON_LEFT) return e.which == SDL_TOUCH_MOUSEID;
      if (!mouseDown_) return true;
      mouseDown_ = false;
      fingerMove(kMouseFinger, glm::vec2(e.x, e.y) * perWindowUnit);
      fingerUp(kMouseFinger);
      return true;
    }
    default: return false;
  }
}

}  // namespace engine
