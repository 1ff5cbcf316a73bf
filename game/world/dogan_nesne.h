#pragma once

#include "engine/core/component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// Marks an object placed or spawned for one attempt of a level: the level controller's reset
// removes every object that carries it, so that a replay starts from a clean course.
class DoganNesne : public engine::Component {
 public:
  static void kaydet(engine::TypeRegistry& types);
};

}  // namespace game
