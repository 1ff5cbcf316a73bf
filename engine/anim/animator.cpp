/*
 * Binds a controller to a game object and plays it. Setting a controller resolves its tracks and
 * events to objects, components and methods up front, so playback works by index alone. Each
 * step() then takes at most one ordinary transition, advances the time, writes the pose, calls the
 * events passed and finally takes an at-end transition if a pass ended. Event methods may change
 * the state or controller in the middle of this; generation_ is raised by such changes, and the
 * delivering loops compare it after each call to know when to stop.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "engine/anim/animation_library.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/color_target.h"
#include "engine/core/euler.h"
#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"

namespace engine::anim {
namespace {

// Frame times arrive as floats: 25 frames of 0.02 s must reach an event at 0.5 s.
constexpr double kEpsilon = 1e-6;

bool takesColor(Property p) { return p == Property::Color || p == Property::Opacity; }

// Bit for bit, so that a key of -0 still replaces a 0.
template <class T>
bool same(const T& a, const T& b) {
  // Unlike ==, this also treats a NaN as equal to the same NaN.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

// The system keeps a raw pointer to each animator it advances, so it has to forget this one here.
Animator::~Animator() {
  if (system_) system_->remove(*this);
}

void Animator::registerType(TypeRegistry& types) {
  types.add<Animator>("Animator")
      .field("controller", &Animator::controllerField_)
      .field("speed", &Animator::speed_)
      .field("unscaledTime", &Animator::unscaledTime_)
      .field("keepStateOnDisable", &Animator::keepStateOnDisable_);
}

// --- binding ---------------------------------------------------------------------------------

std::vector<Animator::BoundClip> Animator::bind(const Controller& controller) {
  // Builds the whole result in a local and changes no member, so a throw leaves the cleanup to
  // setController(). The output keeps the order of the controller's clips, tracks and events,
  // since playback pairs them by index.
  GameObject& self = gameObject();
  std::vector<BoundClip> out;
  out.reserve(controller.clips().size());
  for (const auto& clipData : controller.clips()) {
    const Clip& clip = *clipData;
    const std::string where = fmt::format("controller '{}', clip '{}'", controller.name(), clip.name);
    BoundClip bound;
    for (const Track& track : clip.tracks) {
      GameObject* target = track.path.empty() ? &self : self.findChild(track.path);
      if (!target) throw AnimationError(fmt::format("{}: '{}' has no part '{}'", where, self.name(), track.path));
      BoundTrack b;
      b.object = target;
      if (takesColor(track.property)) {
        // The first live component that implements ColorTarget is used, even if the object has
        // several.
        for (const auto& c : target->components()) {
          if (c->destroyed()) continue;
          if (auto* color = dynamic_cast<ColorTarget*>(c.get())) {
            // The raw interface pointer is only good while its component lives, so a Ref to that
            // component is kept beside it and tested before each use.
            b.color = color;
            b.colorOwner = c.get();
            break;
          }
        }
        if (!b.color)
          throw AnimationError(fmt::format("{}: '{}' has nothing that takes a colour", where, target->name()));
      }
      bound.tracks.push_back(std::move(b));
    }
    for (const AnimationEvent& event : clip.events) {
      std::vector<Receiver> receivers;
      for (const auto& c : self.components()) {
        if (c->destroyed()) continue;
        // Searches from the component's own type up through its bases and stops at the first
        // match, so a component is called once per event even if a base has a method of that name
        // too.
        for (const TypeInfo* t = c->typeInfo(); t; t = t->base) {
          if (const MethodInfo* m = t->findMethod(event.method)) {
            receivers.push_back({c.get(), m});
            break;
          }
        }
      }
      if (receivers.empty()) {
        throw AnimationError(fmt::format("{}: the event at {} s calls '{}', which no component of '{}' has", where,
                                         event.time, event.method, self.name()));
      }
      bound.events.push_back(std::move(receivers));
    }
    out.push_back(std::move(bound));
  }
  return out;
}

// Taking the pointer by value matters for rebind(), which passes controller_ itself: the argument
// keeps the controller alive while the member is reset or replaced.
void Animator::setController(std::shared_ptr<const Controller> controller) {
  std::vector<BoundClip> bound;
  if (controller) {
    try {
      bound = bind(*controller);
    } catch (...) {
      // The controller goes before rewind(), which then takes its branch for no controller and
      // clears parameters and state.
      controller_.reset();
      bound_.clear();
      rewind();
      throw;
    }
  }
  controller_ = std::move(controller);
  bound_ = std::move(bound);
  rewind();
}

// --- parameters and states -------------------------------------------------------------------

int Animator::parameterId(std::string_view name) const { return controller_ ? controller_->parameterId(name) : -1; }

namespace {

// Turns away a missing controller, an id of -1, an id out of range and a parameter of another
// kind. Passing it also means that the id fits parameters_, which rewind() sizes to the
// controller's parameters.
bool isKind(const Controller* c, int id, ParameterKind kind) {
  return c && id >= 0 && static_cast<size_t>(id) < c->parameters().size() &&
         c->parameters()[static_cast<size_t>(id)].kind == kind;
}

}  // namespace

// The trigger stays set over later frames until a transition uses it, it is reset or the animator
// rewinds. Setting it twice counts once.
void Animator::setTrigger(int id) {
  if (isKind(controller_.get(), id, ParameterKind::Trigger)) parameters_[static_cast<size_t>(id)] = 1;
}

bool Animator::setTrigger(std::string_view name) {
  const int id = parameterId(name);
  if (!isKind(controller_.get(), id, ParameterKind::Trigger)) {
    spdlog::debug("animator of '{}' has no trigger '{}'", gameObject().name(), name);
    return false;
  }
  setTrigger(id);
  return true;
}

void Animator::resetTrigger(int id) {
  if (isKind(controller_.get(), id, ParameterKind::Trigger)) parameters_[static_cast<size_t>(id)] = 0;
}

bool Animator::resetTrigger(std::string_view name) {
  const int id = parameterId(name);
  if (!isKind(controller_.get(), id, ParameterKind::Trigger)) return false;
  resetTrigger(id);
  return true;
}

bool Animator::isTriggerSet(int id) const {
  return isKind(controller_.get(), id, ParameterKind::Trigger) && parameters_[static_cast<size_t>(id)];
}

void Animator::setBool(int id, bool value) {
  if (isKind(controller_.get(), id, ParameterKind::Bool)) parameters_[static_cast<size_t>(id)] = value;
}

bool Animator::setBool(std::string_view name, bool value) {
  const int id = parameterId(name);
  if (!isKind(controller_.get(), id, ParameterKind::Bool)) {
    spdlog::debug("animator of '{}' has no flag '{}'", gameObject().name(), name);
    return false;
  }
  setBool(id, value);
  return true;
}

bool Animator::getBool(int id) const {
  return isKind(controller_.get(), id, ParameterKind::Bool) && parameters_[static_cast<size_t>(id)];
}

bool Animator::getBool(std::string_view name) const { return getBool(parameterId(name)); }

int Animator::stateId(std::string_view state) const { return controller_ ? controller_->stateId(state) : -1; }

// The reference points into the controller unless no state is playing, so copy the name if it must
// outlive a change of controller.
const std::string& Animator::currentState() const {
  static const std::string none;
  return state_ >= 0 ? controller_->states()[static_cast<size_t>(state_)].name : none;
}

bool Animator::play(std::string_view state, float normalizedTime) {
  const int id = stateId(state);
  if (id < 0) return false;
  play(id, normalizedTime);
  return true;
}

// Parameters are left as they are, and the new pose shows only with the next step(). Naming the
// current state starts it again.
void Animator::play(int stateId, float normalizedTime) {
  if (!controller_ || stateId < 0 || static_cast<size_t>(stateId) >= controller_->states().size()) return;
  enter(stateId, normalizedTime);
}

// With a clip of 2 s and 5 s played, a looping clip reads 2.5, while one that does not loop stops
// at 1. A clip without length counts as ended, which also avoids dividing by zero.
float Animator::normalizedTime() const {
  if (state_ < 0) return 0;
  const Clip& clip =
      *controller_->clips()[static_cast<size_t>(controller_->states()[static_cast<size_t>(state_)].clip)];
  if (clip.length <= 0) return 1;
  const double n = time_ / clip.length;
  return static_cast<float>(clip.loop ? n : std::min(n, 1.0));
}

// Both branches raise generation_, here directly and otherwise through enter(), so events being
// delivered stop.
void Animator::rewind() {
  if (!controller_) {
    parameters_.clear();
    state_ = -1;
    time_ = 0;
    ++generation_;
    return;
  }
  parameters_.assign(controller_->parameters().size(), 0);
  enter(controller_->entry(), 0);
}

void Animator::enter(int state, float normalizedTime) {
  const Clip& clip = *controller_->clips()[static_cast<size_t>(controller_->states()[static_cast<size_t>(state)].clip)];
  state_ = state;
  time_ = std::max(normalizedTime, 0.0f) * static_cast<double>(clip.length);
  if (!clip.loop) time_ = std::min(time_, static_cast<double>(clip.length));
  fresh_ = true;
  ++generation_;
}

// Returns the first transition in the state's own order that may be taken, or -1. It uses up no
// trigger, so step() can ask about the end of a pass before playing it and ask again afterwards.
int Animator::readyTransition(bool atEnd) const {
  const auto transitions = controller_->transitions();
  for (const int id : controller_->states()[static_cast<size_t>(state_)].transitions) {
    const Transition& t = transitions[static_cast<size_t>(id)];
    if (t.atEnd != atEnd) continue;
    // A flag that stays set must not restart the state it leads to in every frame.
    if (t.to == state_ && t.trigger < 0 && !t.atEnd) continue;
    if (t.trigger >= 0 && !parameters_[static_cast<size_t>(t.trigger)]) continue;
    // A transition without conditions passes, as all_of is true for an empty list.
    const bool holds = std::all_of(t.conditions.begin(), t.conditions.end(), [&](const Condition& c) {
      return (parameters_[static_cast<size_t>(c.parameter)] != 0) == c.value;
    });
    if (holds) return id;
  }
  return -1;
}

// Only the trigger of this transition is cleared; others stay set for the states to come. The new
// state starts at 0, so time left over from the old one is not carried across.
void Animator::take(int transition) {
  const Transition& t = controller_->transitions()[static_cast<size_t>(transition)];
  if (t.trigger >= 0) parameters_[static_cast<size_t>(t.trigger)] = 0;  // used up
  enter(t.to, 0);
}

// --- playback --------------------------------------------------------------------------------

void Animator::step(float dt) {
  if (!controller_ || state_ < 0) return;
  // This comes before the references below are taken, because it may change state_; the new state
  // then already plays in this frame.
  if (const int t = readyTransition(false); t >= 0) take(t);

  const Controller& controller = *controller_;
  const State& state = controller.states()[static_cast<size_t>(state_)];
  const Clip& clip = *controller.clips()[static_cast<size_t>(state.clip)];
  const BoundClip& bound = bound_[static_cast<size_t>(state.clip)];
  // The three speeds multiply: 2 for the animator, 1 for the state and 0.5 for the clip play at
  // normal rate. A negative animator speed counts as 0 and holds the pose.
  const double rate = static_cast<double>(std::max(speed_, 0.0f)) * state.speed * clip.speed;
  const double length = clip.length;

  // Events at the state's first instant belong to its first step.
  const double from = fresh_ ? time_ - 2 * kEpsilon : time_;
  fresh_ = false;
  double to = time_ + static_cast<double>(std::max(dt, 0.0f)) * rate;
  double poseTime = to;
  bool passEnded = false;
  if (!clip.loop) {
    // Once the end is reached the time is pinned there and passEnded is true in each later step,
    // so an at-end transition can still be taken when its conditions come true later.
    if (to + kEpsilon >= length) {
      to = poseTime = length;
      passEnded = true;
    }
  } else {
    // For a 1 s clip going from 0.9 to 1.15, pass is 0 and the new one is 1, so a pass ended. With
    // an at-end transition ready, time and pose stop at 1; otherwise time stays 1.15 and the pose
    // is taken at 0.15.
    const double pass = std::floor((time_ + kEpsilon) / length);
    passEnded = std::floor((to + kEpsilon) / length) > pass;
    // Leaving at the end of this pass: play it to its last instant and no further.
    if (passEnded && readyTransition(true) >= 0) {
      to = (pass + 1) * length;
      poseTime = length;
    } else {
      poseTime = to - std::floor(to / length) * length;
    }
  }
  // Time and pose are stored before any event is called, so event methods see the new values and a
  // play() from one of them is not overwritten.
  time_ = to;
  applyPose(clip, bound, poseTime);
  // On false, an event has changed what plays or stopped this animator, so no transition of the
  // old state may follow.
  if (!fireEvents(clip, bound, from, to)) return;
  if (passEnded) {
    // Asked afresh rather than reusing the earlier answer, because the events may have set or
    // reset parameters since.
    if (const int t = readyTransition(true); t >= 0) take(t);
  }
}

void Animator::applyPose(const Clip& clip, const BoundClip& bound, double time) {
  const float t = static_cast<float>(time);
  for (size_t i = 0; i < clip.tracks.size(); ++i) {
    const Track& track = clip.tracks[i];
    const BoundTrack& b = bound.tracks[i];
    GameObject* object = b.object.get();
    // A part that is gone only silences its own track; the others keep playing.
    if (!object) continue;
    const glm::vec4 v = track.sample(t);
    // A pose that holds still is not set again: its object stays unmoved for those that watch it.
    switch (track.property) {
      case Property::Position:
        if (!same(object->localPosition(), glm::vec3(v))) object->setLocalPosition(glm::vec3(v));
        break;
      case Property::Rotation:
        if (const glm::quat q = quatFromEuler(glm::vec3(v)); !same(object->localRotation(), q))
          object->setLocalRotation(q);
        break;
      case Property::Scale:
        if (!same(object->localScale(), glm::vec3(v))) object->setLocalScale(glm::vec3(v));
        break;
      case Property::Color:
        if (b.colorOwner) b.color->setColor(v);
        break;
      case Property::Opacity:
        if (b.colorOwner) {
          // Opacity replaces alpha alone and keeps the target's current red, green and blue,
          // whereas a Color track writes all four.
          glm::vec4 c = b.color->color();
          c.a = v.x;
          b.color->setColor(c);
        }
        break;
    }
  }
}

// An epsilon is added to both ends, so each step's lower bound equals the previous step's upper
// bound and an event near the border is called once. For a 1 s loop with an event at 0.25, going
// from 0.9 to 2.3 covers passes 0 to 2 and calls it at 1.25 and 2.25.
bool Animator::fireEvents(const Clip& clip, const BoundClip& bound, double from, double to) {
  if (clip.events.empty()) return true;
  const std::shared_ptr<const Controller> hold = controller_;  // an event may set another one
  const double low = from + kEpsilon, high = to + kEpsilon;
  // A looping clip repeats its events once per pass, and a long frame may span several passes.
  const double length = clip.loop ? clip.length : 0;
  // A state just entered at time 0 has a slightly negative low, whose floor would be pass -1.
  const double firstPass = clip.loop ? std::max(0.0, std::floor(low / length)) : 0;
  const double lastPass = clip.loop ? std::floor(high / length) : 0;
  for (double pass = firstPass; pass <= lastPass; ++pass) {
    for (size_t i = 0; i < clip.events.size(); ++i) {
      const double at = pass * length + clip.events[i].time;
      if (at <= low || at > high) continue;
      // `bound` lies in bound_, which a new controller replaces and `hold` does not protect, so
      // the loops must end without reading it again.
      if (!fire(clip.events[i], bound.events[i])) return false;
    }
  }
  return true;
}

bool Animator::fire(const AnimationEvent& event, const std::vector<Receiver>& receivers) {
  const uint64_t generation = generation_;
  for (const Receiver& r : receivers) {
    Component* c = r.component.get();
    // An earlier receiver may have destroyed this component.
    if (!c || c->destroyed()) continue;
    // Clears currentEvent_ on every way out of the iteration, an exception included.
    struct Delivering {
      const AnimationEvent*& slot;
      ~Delivering() { slot = nullptr; }
    } delivering{currentEvent_};
    currentEvent_ = &event;
    // A method has either a plain call or a routine, which is started on the receiving component.
    if (r.method->call) {
      r.method->call(*c);
    } else {
      c->startRoutine(r.method->routine(*c));
    }
    // The call may have changed the state or the controller, or removed this animator.
    if (generation_ != generation || destroyed()) return false;
  }
  return true;
}

// --- hooks -----------------------------------------------------------------------------------

void Animator::onEnable() {
  // The rewind waits until now, so an inactive animator still reports the state it stopped in.
  if (rewindOnEnable_) {
    rewindOnEnable_ = false;
    rewind();
  }
  // The test prevents a second entry in the system. If no system exists yet, its constructor picks
  // up the animators already enabled.
  if (!system_) {
    if (auto* system = world().service<AnimationSystem>()) system->add(*this);
  }
}

void Animator::onDisable() {
  // Still enabled itself: its object went inactive, which rewinds it as engines do.
  if (enabled() && !keepStateOnDisable_) rewindOnEnable_ = true;
  ++generation_;  // stops events still being delivered
  if (system_) system_->remove(*this);
}

// --- data ------------------------------------------------------------------------------------

void readField(const nlohmann::json& v, std::shared_ptr<const Controller>& out, FieldContext& ctx) {
  if (v.is_null()) {
    out = nullptr;
    return;
  }
  // The library is optional for a controller written in place, which is then parsed for this field
  // alone and not shared; a name cannot be resolved without it.
  auto* library = ctx.world().service<AnimationLibrary>();
  if (v.is_string()) {
    const std::string name = v.get<std::string>();
    if (!library) throw FieldError(fmt::format("no animation library to find controller '{}' in", name));
    out = library->controller(name);
    if (!out) throw FieldError(fmt::format("no animation controller named '{}'", name));
    return;
  }
  if (!v.is_object()) throw FieldError("expected a controller's name or a controller written as {...}");
  out = library ? library->intern(v) : Controller::parse(v, "in place");
}

void readField(const nlohmann::json& v, ControllerField& out, FieldContext& ctx) {
  // Reading into a local first means that an unknown name or malformed value throws before the
  // owner's current controller is touched.
  std::shared_ptr<const Controller> controller;
  readField(v, controller, ctx);
  out.owner->setController(std::move(controller));
}

}  // namespace engine::anim
