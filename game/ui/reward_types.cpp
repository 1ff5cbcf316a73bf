/*
 * Hands the registry to the kaydet of each reward class in turn; a new reward class needs its own
 * line here before the engine can know it.
 */
#include "engine/core/reflection.h"
#include "game/shop/kaydir.h"
#include "game/ui/altin_fabrikasi.h"
#include "game/ui/firlatma_skalasi.h"
#include "game/ui/puan_katla_skala.h"
#include "game/ui/skip_level.h"
#include "game/ui/ui_types.h"
#include "game/ui/video_izle_puan_kazan_dugme.h"

namespace game {

void registerRewardTypes(engine::TypeRegistry& types) {
  AltinFabrikasi::kaydet(types);
  Kaydir::kaydet(types);
  PuanKatlaSkala::kaydet(types);
  FirlatmaSkalasi::kaydet(types);
  VideoIzlePuanKazanDugme::kaydet(types);
  SkipLevel::kaydet(types);
}

}  // namespace game
