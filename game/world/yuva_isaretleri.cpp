/*
 * Registers two empty marker components, which carry no data or behaviour beyond their type.
 */
#include "game/world/yuva_isaretleri.h"

#include "engine/core/reflection.h"

namespace game {

void Bosluk::kaydet(engine::TypeRegistry& types) { types.add<Bosluk>("Bosluk"); }
void Diken::kaydet(engine::TypeRegistry& types) { types.add<Diken>("Diken"); }

}  // namespace game
