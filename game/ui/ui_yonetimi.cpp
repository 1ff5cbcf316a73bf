#include "game/ui/ui_yonetimi.h"

#include <string>

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/harness/trace.h"
#include "game/common/game_services.h"

namespace game {

void UIYonetimi::kaydet(engine::TypeRegistry& types) { types.add<UIYonetimi>("UIYonetimi"); }

void UIYonetimi::PuanYazisiniGuncelle(int toplam) {
  if (auto* trace = traceOf(world())) trace->text("puanYazi", std::to_string(toplam));
}

}  // namespace game
