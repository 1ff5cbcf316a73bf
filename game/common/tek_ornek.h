#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace game {

// The rule of the run's single-instance managers, which keep their first instance's scene object in
// a class-level `gameobject`: the first claims it and survives scene loads; a later copy removes its
// own object at once. True for the first, which then goes on with its set-up.
inline bool ilkOrnekOl(engine::Component& self, engine::Ref<engine::GameObject>& gameobject) {
  if (gameobject && gameobject.get() != &self.gameObject()) {
    self.world().destroyImmediate(self.gameObject());
    return false;
  }
  gameobject = &self.gameObject();
  self.world().dontDestroyOnLoad(self.gameObject());
  return true;
}

// The first instance of such a manager; else one the world holds (before the first has woken).
template <class T>
T* ilkOrnek(const engine::World& world) {
  if (T::gameobject) {
    if (auto* ilk = T::gameobject->template getComponent<T>()) return ilk;
  }
  return world.template findObjectOfType<T>();
}

}  // namespace game
