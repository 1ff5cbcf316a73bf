/*
 * Registers four components in one call, among them BildirimYonetimi, whose header sits with the
 * services and not the interface.
 */
#include "engine/core/reflection.h"
#include "game/services/bildirim_yonetimi.h"
#include "game/ui/gunluk_bonus.h"
#include "game/ui/puan_skala.h"
#include "game/ui/sandik.h"
#include "game/ui/ui_types.h"

namespace game {

void registerBonusTypes(engine::TypeRegistry& types) {
  GunlukBonus::kaydet(types);
  Sandik::kaydet(types);
  PuanSkala::kaydet(types);
  BildirimYonetimi::kaydet(types);
}

}  // namespace game
