/*
 * Makes the colour pairs of a ZeminPaleti settable from scene data under the name renkler.
 */
#include "game/control/zemin_paleti.h"

#include "engine/core/reflection.h"
#include "game/control/bolumler_yonetimi.h"

namespace game {

void ZeminPaleti::kaydet(engine::TypeRegistry& types) {
  types.add<ZeminPaleti>("ZeminPaleti").field("renkler", &ZeminPaleti::renkler);
}

}  // namespace game
