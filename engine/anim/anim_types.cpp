/*
 * Hands the type registry on to Animator, which lists its own fields.
 */
#include "engine/anim/anim_types.h"

#include "engine/anim/animator.h"
#include "engine/core/reflection.h"

namespace engine::anim {

void registerAnimTypes(TypeRegistry& types) { Animator::registerType(types); }

}  // namespace engine::anim
