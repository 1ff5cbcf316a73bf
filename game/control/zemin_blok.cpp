#include "game/control/zemin_blok.h"

#include "engine/core/reflection.h"

namespace game {

void ZeminBlok::kaydet(engine::TypeRegistry& types) {
  types.add<ZeminBlok>("ZeminBlok").field("bosluk", &ZeminBlok::bosluk).field("kirilamaz", &ZeminBlok::kirilamaz);
}

}  // namespace game
