#include "engine/core/reflection.h"
#include "game/ui/gunluk_bonus.h"
#include "game/ui/ui_types.h"

namespace game {

void registerBonusTypes(engine::TypeRegistry& types) { GunlukBonus::kaydet(types); }

}  // namespace game
