/*
 * Finds a method by name through the type registry and calls it on the first live component that
 * has it, ignoring later ones.
 */
#include "game/world/isimle_cagir.h"

#include "engine/core/game_object.h"
#include "engine/core/reflection.h"

namespace game {

bool isimleCagir(engine::GameObject& object, std::string_view method) {
  for (const auto& c : object.components()) {
    if (c->destroyed()) continue;
    // From the component's own type up through its bases, so an inherited method is found too.
    for (const engine::TypeInfo* type = c->typeInfo(); type; type = type->base) {
      const engine::MethodInfo* m = type->findMethod(method);
      if (!m || !m->call) continue;
      m->call(*c);
      return true;
    }
  }
  return false;
}

}  // namespace game
