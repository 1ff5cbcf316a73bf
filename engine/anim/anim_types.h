#pragma once

namespace engine {
class TypeRegistry;
}

namespace engine::anim {

// Registers the animation room's components ("Animator") and their data fields.
void registerAnimTypes(TypeRegistry& types);

}  // namespace engine::anim
