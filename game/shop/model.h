#pragma once

#include "engine/core/component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// A skin's display model in front of the shop camera: which skin it shows.
class Model : public engine::Component {
 public:
  int modelID = 0;

  static void kaydet(engine::TypeRegistry& types);
};

}  // namespace game
