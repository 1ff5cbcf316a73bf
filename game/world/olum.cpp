/*
 * Decides whether the chef dies on touching a zone: onCollisionEnter ignores everything but the
 * chef, reads the state of his knife and leaves the verdict to yakalarMi.
 */
#include "game/world/olum.h"

#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "game/common/sef_adi.h"
#include "game/player/bicak.h"
#include "game/player/oyuncu.h"

namespace game {

void Olum::kaydet(engine::TypeRegistry& types) { types.add<Olum>("Olum").field("gurz", &Olum::gurz); }

bool Olum::yakalarMi(bool bicakVar, bool bicakOlumAlaninaCarpti, bool gurzAlani) {
  // Only one state spares him: knife held, already driven in, and no mace zone.
  return !bicakVar || !bicakOlumAlaninaCarpti || gurzAlani;
}

// Before the zone's body joins the physics world (every awake comes before any onEnable).
void Olum::awake() { gameObject().setLayer(kOlumKatmani); }

void Olum::onCollisionEnter(const engine::Collision& c) {
  if (!c.other || c.other->name() != kSefAdi) return;
  Oyuncu* oyuncu = c.other->getComponent<Oyuncu>();
  if (!oyuncu) return;
  const bool bicakVar = static_cast<bool>(oyuncu->aktifBicak);
  // A missing blade section or BicakParca counts as not driven in, so he is caught.
  BicakParca* uzayan = oyuncu->bicakUzayanBolum ? oyuncu->bicakUzayanBolum->getComponent<BicakParca>() : nullptr;
  const bool carpti = uzayan && uzayan->olumalaninacarpti;
  if (yakalarMi(bicakVar, carpti, gurz)) oyuncu->OyuncuYakalandi();
}

}  // namespace game
