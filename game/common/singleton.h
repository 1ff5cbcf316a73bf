#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace game {

// Single-instance base for a scene component T (class T : public Singleton<T>). The first T that
// is created while none is registered registers itself and survives scene loads; a later one
// removes its own object at once. A T that overrides awake calls Singleton<T>::awake() first and
// goes on only when isInstance().
template <class T>
class Singleton : public engine::Component {
 public:
  // The registered instance; else a T of the scene; else a new object named after the type.
  static T& Instance(engine::World& world) {
    if (T* registered = instance_.get()) return *registered;
    if (T* found = world.findObjectOfType<T>()) return *found;
    const auto* info = world.types().template of<T>();
    engine::GameObject& object = world.createObject(info ? info->name : std::string("Singleton"));
    T& made = object.addComponent<T>();
    world.initialise(object);
    return made;
  }

  static bool IsActive() { return static_cast<bool>(instance_); }

  void awake() override {
    if (!instance_) {
      instance_ = static_cast<T*>(this);
      world().dontDestroyOnLoad(gameObject());
    } else if (instance_.get() != this) {
      world().destroyImmediate(gameObject());
    }
  }

 protected:
  bool isInstance() const { return instance_.get() == this; }

 private:
  static inline engine::Ref<T> instance_;
};

}  // namespace game
