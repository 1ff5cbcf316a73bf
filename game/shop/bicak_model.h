#pragma once

#include "engine/core/component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// A knife's display model in front of the shop camera: which knife it shows.
class BicakModel : public engine::Component {
 public:
  int bicakModelID = 0;

  static void kaydet(engine::TypeRegistry& types);
};

}  // namespace game
