#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

union SDL_Event;

namespace engine {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Cancelled };

// One finger as this frame sees it. Positions are screen pixels with the origin at the top-left
// corner, x to the right and y down.
struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};  // since the previous frame
  glm::vec2 pressPosition{0.0f};  // where the finger came down
  TouchPhase phase = TouchPhase::Began;
};

// The touches of the frame, as mobile engines report them. Events may arrive at any time;
// beginFrame() turns them into this frame's touches, so every reader of a frame sees the same:
// a new finger reports Began, then Moved or Stationary on later frames, Ended or Cancelled for
// exactly one frame, and then it is gone. A finger that comes down and up between two frames
// still reports Began, then Ended on the next frame. The mouse's left button, and the finger key
// (space on a desktop), act as finger 0 at the mouse or at the centre while no real finger is
// down: one finger whichever comes first, lifted by the one that put it down.
class Input {
 public:
  static constexpr int kMouseFinger = 0;

  Input();

  // The screen in pixels; fingers fed without a position come down at its centre.
  void setScreenSize(glm::vec2 pixels) { screen_ = pixels; }
  glm::vec2 screenSize() const { return screen_; }

  // Feed. A finger id that is already down moves instead; ids of unknown fingers are ignored.
  void fingerDown(int id, glm::vec2 position);
  void fingerDown(int id) { fingerDown(id, screen_ * 0.5f); }
  void fingerMove(int id, glm::vec2 position);
  void fingerUp(int id);
  void fingerCancel(int id);
  // Every finger ends as cancelled, e.g. when an advert covers the game.
  void cancelAll();
  // Every finger is lifted, e.g. when the window loses the player: a held knife is let go.
  void liftAll();

  // The desktop's pointers, positions in screen pixels. Touches of a touch screen are told apart
  // by device and finger.
  void mouseDown(glm::vec2 position);
  void mouseMove(glm::vec2 position);
  void mouseUp(glm::vec2 position);
  void fingerKeyDown();
  void fingerKeyUp();
  void touchDown(std::int64_t device, std::int64_t finger, glm::vec2 position);
  void touchMove(std::int64_t device, std::int64_t finger, glm::vec2 position);
  void touchUp(std::int64_t device, std::int64_t finger, glm::vec2 position);

  // Publishes the events fed since the last call as this frame's touches.
  void beginFrame();

  // Touch, left mouse button and space key events of SDL, for a screen that fills the window.
  // `windowSize` is the window in SDL's window coordinates (those of mouse events); positions are
  // reported in screen pixels. SDL's mouse events made from touches, its touches made from the
  // mouse, and key repeats are skipped. Returns whether the event was such input, used or not.
  bool handleSdlEvent(const SDL_Event& event, glm::vec2 windowSize);

  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& touch(int index) const { return touches_.at(static_cast<size_t>(index)); }
  std::span<const Touch> touches() const { return touches_; }
  const Touch* findTouch(int fingerId) const;

 private:
  struct Finger {
    int id = 0;
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    glm::vec2 reported{0.0f};  // position at the last published frame
    bool published = false;    // its Began has been reported
    bool lifted = false;
    bool cancelled = false;
    TouchPhase phase = TouchPhase::Began;
  };
  struct SdlFinger {
    std::int64_t device = 0;
    std::int64_t finger = 0;
    int id = 0;
  };

  Finger* down(int id);  // the finger with this id that is still on the screen
  void lift(int id, bool cancelled);
  int freeId() const;

  glm::vec2 screen_{540.0f, 960.0f};
  std::vector<Finger> fingers_;
  std::vector<Touch> touches_;
  std::vector<SdlFinger> sdlFingers_;
  bool mouseDown_ = false;
  bool keyDown_ = false;
};

}  // namespace engine
