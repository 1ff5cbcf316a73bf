#include "game/player/bicak_sapi.h"

#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "game/player/bicak.h"

namespace game {

void BicakSapi::kaydet(engine::TypeRegistry& types) {
  types.add<BicakSapi>("BicakSapi").field("uzayan", &BicakSapi::uzayan).field("sap", &BicakSapi::sap);
}

void BicakSapi::lateUpdate() {
  engine::GameObject* sapNesne = sap.get();
  engine::GameObject* uzayanNesne = uzayan.get();
  if (!sapNesne || !uzayanNesne) return;
  const auto* bolum = uzayanNesne->getComponent<BicakUzayanBolum>();
  // The newest piece is the last one still shown on the knife; a broken knife's pieces have
  // left it, and with them the handle goes.
  const engine::GameObject* son = nullptr;
  if (bolum) {
    for (const auto& parca : bolum->parcalar) {
      const engine::GameObject* p = parca.get();
      if (!p || !p->activeSelf() || p->parent() != uzayanNesne) break;
      son = p;
    }
  }
  if (!son) {
    if (sapNesne->activeSelf()) sapNesne->setActive(false);
    return;
  }
  if (!sapNesne->activeSelf()) sapNesne->setActive(true);
  sapNesne->setLocalPosition(son->localPosition());
}

}  // namespace game
