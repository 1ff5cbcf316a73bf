#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// A wall that takes one of its looks at random when placed; every box of it gets the same colour.
class MelankolikDuvar : public engine::Component {
 public:
  std::vector<glm::vec4> mataryeller;  // surface colours

  void awake() override;

  static void kaydet(engine::TypeRegistry& types);
};

}  // namespace game
