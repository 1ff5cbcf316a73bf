#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/controller.h"
#include "engine/core/component.h"
#include "engine/core/field_io.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
struct MethodInfo;
class TypeRegistry;
}  // namespace engine

namespace engine::anim {

class AnimationSystem;
class Animator;
class ColorTarget;

// The data field "controller" of an Animator: reading it binds the controller to the object at
// once, so that a missing part or method is an error of the file being loaded.
struct ControllerField {
  Animator* owner = nullptr;
};

// Plays a controller on its object: one state at a time, each playing a clip, moving between
// states on triggers, flags and clip ends. It advances once a frame, after the frame's updates
// (AnimationSystem), by game time or, with unscaledTime, by real time. Disabling the component
// freezes it where it is; deactivating its object rewinds it to the entry state with every
// parameter cleared, unless keepStateOnDisable is set.
//
// Parameter and state ids belong to the controller: look them up once, e.g. at start, and use the
// id overloads every frame.
class Animator : public Component {
 public:
  Animator() : controllerField_{this} {}
  ~Animator() override;

  // Binds the controller to this object (tracks to their parts, events to the methods of this
  // object's components) and starts its entry state. Throws AnimationError naming the clip when a
  // part, a colour target or a method is missing; the animator then has no controller.
  void setController(std::shared_ptr<const Controller> controller);
  const Controller* controller() const { return controller_.get(); }
  // Binds again, e.g. after parts were added by code.
  void rebind() { setController(controller_); }

  int parameterId(std::string_view name) const;
  bool setTrigger(std::string_view name);  // false when the controller has no such trigger
  void setTrigger(int id);
  bool resetTrigger(std::string_view name);
  void resetTrigger(int id);
  bool isTriggerSet(int id) const;
  bool setBool(std::string_view name, bool value);  // false when the controller has no such flag
  void setBool(int id, bool value);
  bool getBool(std::string_view name) const;
  bool getBool(int id) const;

  // Jumps to a state at a point of its clip (0 start, 1 end).
  bool play(std::string_view state, float normalizedTime = 0);
  void play(int stateId, float normalizedTime = 0);
  int stateId(std::string_view state) const;
  int currentStateId() const { return state_; }
  const std::string& currentState() const;  // empty without a controller
  bool isInState(std::string_view state) const { return currentState() == state; }
  // Seconds played in the current state; a looping clip counts on past its length.
  double stateTime() const { return time_; }
  // Passes of the current clip played: the whole part counts loops, a clip that has ended reads 1.
  float normalizedTime() const;
  // Back to the entry state, every trigger and flag cleared.
  void rewind();

  float speed() const { return speed_; }
  void setSpeed(float speed) { speed_ = speed; }
  bool unscaledTime() const { return unscaledTime_; }
  void setUnscaledTime(bool unscaled) { unscaledTime_ = unscaled; }
  bool keepStateOnDisable() const { return keepStateOnDisable_; }
  void setKeepStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }

  // The event being delivered while an event's method runs; null otherwise.
  const AnimationEvent* currentEvent() const { return currentEvent_; }

  // Advances by `dt` seconds (before speed): transitions, time, pose, events. Called by the
  // animation system each frame.
  void step(float dt);

  void onEnable() override;
  void onDisable() override;

  static void registerType(TypeRegistry& types);

 private:
  friend class AnimationSystem;

  struct BoundTrack {
    Ref<GameObject> object;
    Ref<Component> colorOwner;
    ColorTarget* color = nullptr;
  };
  struct Receiver {
    Ref<Component> component;
    const MethodInfo* method = nullptr;
  };
  struct BoundClip {
    std::vector<BoundTrack> tracks;             // one per track of the clip
    std::vector<std::vector<Receiver>> events;  // one list per event of the clip
  };

  std::vector<BoundClip> bind(const Controller& controller);
  void enter(int state, float normalizedTime);
  int readyTransition(bool atEnd) const;
  void take(int transition);
  void applyPose(const Clip& clip, const BoundClip& bound, double time);
  // Calls the events with times in (from, to]; false when a call changed what plays.
  bool fireEvents(const Clip& clip, const BoundClip& bound, double from, double to);
  bool fire(const AnimationEvent& event, const std::vector<Receiver>& receivers);

  // Configuration.
  ControllerField controllerField_;
  float speed_ = 1;
  bool unscaledTime_ = false;
  bool keepStateOnDisable_ = false;

  // Playback.
  std::shared_ptr<const Controller> controller_;
  std::vector<BoundClip> bound_;  // one per clip of the controller
  std::vector<uint8_t> parameters_;
  int state_ = -1;
  double time_ = 0;
  bool fresh_ = false;       // events at the state's first instant are still due
  uint64_t generation_ = 0;  // changes whenever what plays changes, so event loops can stop
  bool rewindOnEnable_ = false;
  const AnimationEvent* currentEvent_ = nullptr;
  AnimationSystem* system_ = nullptr;
  size_t systemSlot_ = 0;
};

// Reads a controller: its name in the animation library, or a controller written in place.
void readField(const nlohmann::json& v, std::shared_ptr<const Controller>& out, FieldContext& ctx);
void readField(const nlohmann::json& v, ControllerField& out, FieldContext& ctx);

}  // namespace engine::anim
