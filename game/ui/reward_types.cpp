#include "engine/core/reflection.h"
#include "game/ui/firlatma_skalasi.h"
#include "game/ui/ui_types.h"

namespace game {

void registerRewardTypes(engine::TypeRegistry& types) { FirlatmaSkalasi::kaydet(types); }

}  // namespace game
