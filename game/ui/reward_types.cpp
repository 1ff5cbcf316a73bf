#include "engine/core/reflection.h"
#include "game/shop/kaydir.h"
#include "game/ui/altin_fabrikasi.h"
#include "game/ui/firlatma_skalasi.h"
#include "game/ui/ui_types.h"

namespace game {

void registerRewardTypes(engine::TypeRegistry& types) {
  AltinFabrikasi::kaydet(types);
  Kaydir::kaydet(types);
  FirlatmaSkalasi::kaydet(types);
}

}  // namespace game
