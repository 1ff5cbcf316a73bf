/*
 * Registers the interface controller, the level indicator and the text classes, each through its
 * own kaydet.
 */
#include "game/ui/ui_types.h"

#include "engine/core/reflection.h"
#include "game/ui/level_gostege.h"
#include "game/ui/metinler.h"
#include "game/ui/ui_yonetimi.h"

namespace game {

void registerInterfaceTypes(engine::TypeRegistry& types) {
  UIYonetimi::kaydet(types);
  LevelGostege::kaydet(types);
  MetinTablosu::kaydet(types);
  MetinAnahtari::kaydet(types);
}

}  // namespace game
