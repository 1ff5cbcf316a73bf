#include "game/ui/gunluk_bonus.h"

#include "engine/core/reflection.h"

namespace game {

void GunlukBonus::kaydet(engine::TypeRegistry& types) {
  types.add<GunlukBonus>("GunlukBonus").field("bonushazir", &GunlukBonus::bonushazir);
}

void GunlukBonus::BonusPaneliAcildi() {}

void GunlukBonus::BonusPaneliKapatildi() {}

}  // namespace game
