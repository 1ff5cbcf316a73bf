/*
 * Registers a component that has no fields or methods to expose.
 */
#include "game/world/dogan_nesne.h"

#include "engine/core/reflection.h"

namespace game {

void DoganNesne::kaydet(engine::TypeRegistry& types) { types.add<DoganNesne>("DoganNesne"); }

}  // namespace game
