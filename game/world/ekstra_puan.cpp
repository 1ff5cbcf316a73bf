/*
 * Moves a score text upwards and removes it when its lifetime ends. PuanDegeriniGoster fills in
 * the label found among its children, and does nothing if there is none.
 */
#include "game/world/ekstra_puan.h"

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/render/scene/render_components.h"

namespace game {

void EkstraPuan::kaydet(engine::TypeRegistry& types) {
  types.add<EkstraPuan>("EkstraPuan").field("hiz", &EkstraPuan::hiz).field("omur", &EkstraPuan::omur);
}

void EkstraPuan::start() {
  if (omur > 0) world().destroy(gameObject(), omur);
}

std::string EkstraPuan::yazi(int deger) { return fmt::format("+{}", deger); }

// Not scaled by frame time: 0.4 a frame is 24 units a second at 60 frames.
void EkstraPuan::update() { gameObject().translate({0, hiz, 0}); }

void EkstraPuan::PuanDegeriniGoster(int deger, int yazibuyukluk) {
  auto* etiket = gameObject().getComponentInChildren<engine::render::WorldLabel>(true);
  if (!etiket) return;
  etiket->fontSize = static_cast<float>(yazibuyukluk);
  etiket->text = yazi(deger);
}

}  // namespace game
