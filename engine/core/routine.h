#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

enum class WaitKind { NextFrame, GameSeconds, UnscaledSeconds, PhysicsStep, Done };

// A resumable routine: a C++20 coroutine that waits for game seconds, a frame or a physics step.
//   Routine Blink() { while (true) { flip(); co_await WaitSeconds{0.5f}; } }
// Started with Component::startRoutine, it belongs to that component and stops with it.
class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::NextFrame;
    double until = 0;  // wake-up time for the two kinds of seconds
    const double* gameClock = nullptr;
    const double* unscaledClock = nullptr;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() { wait = WaitKind::Done; }
    void unhandled_exception() {
      error = std::current_exception();
      wait = WaitKind::Done;
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() { reset(); }

  Handle handle() const { return handle_; }
  bool done() const { return !handle_ || handle_.done(); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// co_await WaitSeconds{s}: resume once s game seconds have passed (never in the same frame).
struct WaitSeconds {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::GameSeconds;
    p.until = *p.gameClock + seconds;
  }
  void await_resume() const noexcept {}
};

// co_await WaitRealSeconds{s}: as WaitSeconds, in unscaled seconds.
struct WaitRealSeconds {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::UnscaledSeconds;
    p.until = *p.unscaledClock + seconds;
  }
  void await_resume() const noexcept {}
};

// co_await NextFrame{}: resume in the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitKind::NextFrame; }
  void await_resume() const noexcept {}
};

// co_await NextPhysicsStep{}: resume right after the next physics step.
struct NextPhysicsStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitKind::PhysicsStep; }
  void await_resume() const noexcept {}
};

}  // namespace engine
