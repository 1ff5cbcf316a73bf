/*
 * Adds the classes used for building levels to the registry by calling the static kaydet of each.
 */
#include "game/levels/authoring_types.h"

#include "game/levels/bolum_yoneticisi.h"
#include "game/levels/boss_ve_bonus_olusturucu.h"
#include "game/levels/otomatik_bolum_olusturucu.h"

namespace game {

void registerAuthoringTypes(engine::TypeRegistry& types) {
  OtomatikBolumOlusturucu::kaydet(types);
  BossVeBonusOlusturucu::kaydet(types);
  BolumYoneticisi::kaydet(types);
}

}  // namespace game
