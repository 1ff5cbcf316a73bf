#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class TypeRegistry;
namespace anim {
class Animator;
}
}  // namespace engine

namespace game {

// The gold a finish object gives the chef who reaches it.
class BitisPuan : public engine::Component {
 public:
  int puan = 0;
  engine::Ref<engine::anim::Animator> animator;

  // Neighbouring finish objects animate out of step.
  void start() override;

  static void kaydet(engine::TypeRegistry& types);
};

}  // namespace game
