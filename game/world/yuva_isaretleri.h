#pragma once

#include "engine/core/component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// Slots of a platform that are not floor: a platform counts them with its blocks for its length.
class Bosluk : public engine::Component {
 public:
  static void kaydet(engine::TypeRegistry& types);
};

class Diken : public engine::Component {
 public:
  static void kaydet(engine::TypeRegistry& types);
};

}  // namespace game
