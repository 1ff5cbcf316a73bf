#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/hooks.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class World;
struct Time;
struct TypeInfo;
class Component;

// Gives a component's memory back to where it came from: its world's pool, or the heap for one
// made outside it.
struct ComponentDelete {
  void operator()(Component* c) const;
};
using ComponentPtr = std::unique_ptr<Component, ComponentDelete>;

// A behaviour attached to a scene object. Each hook has one moment:
//   awake        the component and its object's whole template exist (object active)
//   onEnable     it becomes active and enabled;  onDisable  the reverse
//   start        before its first frame or physics step
//   fixedUpdate  each physics step, before the world steps
//   update       each frame;  lateUpdate  after every update of the frame
//   contacts     after the physics step that found them
//   onDestroy    at the end of the frame of its removal
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void start() {}
  virtual void fixedUpdate() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onCollisionEnter(const Collision&) {}
  virtual void onCollisionStay(const Collision&) {}
  virtual void onCollisionExit(const Collision&) {}
  virtual void onTriggerEnter(const Collision&) {}
  virtual void onTriggerExit(const Collision&) {}
  virtual void onBecameVisible() {}
  virtual void onBecameInvisible() {}
  virtual void onApplicationPause(bool /*paused*/) {}
  virtual void onApplicationQuit() {}
  virtual void onDestroy() {}

  GameObject& gameObject() const { return *object_; }
  World& world() const;
  const Time& time() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const { return activeAndEnabled_; }
  // Every component is marked before its flag goes down: the mark alone answers, without reading
  // the flag's separate memory.
  bool destroyed() const { return removing_; }
  const TypeInfo* typeInfo() const { return type_; }

  // Calls the named method after `delay` game seconds; the name is looked up now, not then.
  void invoke(std::string_view method, float delay);
  // Calls it after `delay`, then every `interval` game seconds.
  void invokeRepeating(std::string_view method, float delay, float interval);
  void cancelInvoke(std::string_view method);
  void cancelInvoke();
  bool isInvoking(std::string_view method) const;

  // Starts a routine now: it runs to its first wait before this call returns.
  void startRoutine(Routine routine);
  // Starts a routine by the name of the method that makes it.
  void startRoutine(std::string_view method);
  void stopAllRoutines();

  const std::shared_ptr<bool>& aliveToken() const { return alive_.token(!gone_); }

 private:
  friend class GameObject;
  friend class World;
  friend struct ComponentDelete;

  // 64 bytes with the class's vtable pointer: one cache line.
  GameObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  // Its places on the world's lists of fixedUpdate, update and lateUpdate; none for a hook it
  // does not take.
  std::uint32_t hookEntries_[3] = {kNoEntry, kNoEntry, kNoEntry};
  // The bytes it takes from its world's pool; 0 for one from the heap.
  std::uint32_t poolSize_ = 0;
  bool enabled_ = true;
  bool activeAndEnabled_ = false;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool removing_ = false;
  bool gone_ = false;        // its hooks are done and its memory goes
  bool exactClass_ = false;  // of exactly its description's class, not a subclass given it
  Alive alive_;

  static constexpr std::uint32_t kNoEntry = ~std::uint32_t{0};
  // What the frame's hooks ask before calling it.
  bool runsHooks() const { return !removing_ && activeAndEnabled_ && started_; }
  // The hooks its class takes; a component of an unregistered class may take any.
  HookMask hooks() const;
  void die() {
    gone_ = true;
    alive_.kill();
  }
};

// What searches for a component by class have learnt: whether a registered class is, or derives
// from, the class searched for. Kept by the world, so that finding an object's body or collider
// by class asks the language's cast once for each pair of classes, not once for each component
// passed over.
class CastMemo {
 public:
  // Whether `c`, a component of exactly its description's class, is of the class keyed by
  // `target`; `cast` answers once for each pair.
  bool isA(Component& c, const void* target, bool (*cast)(Component&)) {
    const TypeInfo* type = c.typeInfo();
    // Keys lie a byte apart and descriptions a few dozen: mixed, so that neither shares a place.
    const std::uint64_t at =
        ((reinterpret_cast<std::uintptr_t>(type) >> 4) ^ reinterpret_cast<std::uintptr_t>(target)) *
        0x9E3779B97F4A7C15ull;
    Seen& seen = seen_[at >> (64 - kSeenBits)];
    if (seen.type != type || seen.target != target) seen = {type, target, cast(c)};
    return seen.isA;
  }

 private:
  struct Seen {
    const TypeInfo* type = nullptr;
    const void* target = nullptr;
    bool isA = false;
  };
  static constexpr int kSeenBits = 8;
  Seen seen_[std::size_t{1} << kSeenBits];
};

}  // namespace engine
