/*
 * Gives the finish object's animation a random speed between half and full, using its own animator
 * when none was set.
 */
#include "game/world/bitis_puan.h"

#include "engine/anim/animator.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"

namespace game {

void BitisPuan::kaydet(engine::TypeRegistry& types) {
  types.add<BitisPuan>("BitisPuan").field("puan", &BitisPuan::puan).field("animator", &BitisPuan::animator);
}

void BitisPuan::start() {
  if (!animator) animator = gameObject().getComponent<engine::anim::Animator>();
  if (animator) animator->setSpeed(world().random().U(0.5f, 1.0f));
}

}  // namespace game
