/*
 * Sorts the floor blocks by their x position, numbers them from 0, and hides or colours the boxes
 * on their direct children. The sorted list is returned, so a block's id is also its index there.
 */
#include "game/control/zemin_blok.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/render/scene/render_components.h"

namespace game {

void ZeminBlok::kaydet(engine::TypeRegistry& types) {
  types.add<ZeminBlok>("ZeminBlok").field("bosluk", &ZeminBlok::bosluk).field("kirilamaz", &ZeminBlok::kirilamaz);
}

std::vector<ZeminBlok*> ZeminleriSiralaVeBoya(engine::World& world, const ZeminRenkleri* renkler) {
  std::vector<ZeminBlok*> bloklar = world.findObjectsOfType<ZeminBlok>();
  std::stable_sort(bloklar.begin(), bloklar.end(), [](const ZeminBlok* a, const ZeminBlok* b) {
    return a->gameObject().position().x < b->gameObject().position().x;
  });
  std::vector<engine::render::BoxRenderer*> parcalar;
  int sira = 0;
  for (ZeminBlok* blok : bloklar) {
    for (engine::GameObject* cocuk : blok->gameObject().children()) {
      parcalar.clear();
      cocuk->getComponents(parcalar);
      for (engine::render::BoxRenderer* r : parcalar) {
        if (blok->bosluk) {
          r->setEnabled(false);
        } else if (renkler) {
          // The parity comes from the block, so all its boxes share a colour. With block 1 a gap,
          // blocks 0 and 2 both get r1.
          r->setColor(sira % 2 == 0 ? renkler->r1 : renkler->r2);
        }
      }
    }
    blok->id = sira++;
  }
  return bloklar;
}

}  // namespace game
