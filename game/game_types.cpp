#include "game/game_types.h"

#include "engine/core/reflection.h"
#include "game/control/oyun_yonetimi.h"
#include "game/ui/ui_yonetimi.h"

namespace game {

void registerGameTypes(engine::TypeRegistry& types) {
  OyunYonetimi::kaydet(types);
  UIYonetimi::kaydet(types);
}

}  // namespace game
