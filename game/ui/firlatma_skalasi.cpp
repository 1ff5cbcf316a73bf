#include "game/ui/firlatma_skalasi.h"

#include <string>

#include <glm/gtx/quaternion.hpp>

#include "engine/anim/animator.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/physics/scene/physics_components.h"
#include "engine/scene/resources.h"
#include "game/common/game_services.h"
#include "game/control/bolumler_yonetimi.h"
#include "game/player/oyuncu.h"
#include "game/services/ses_yonetimi.h"
#include "game/world/cukur.h"

namespace game {

namespace {

// The pointer's way over the scale and back.
constexpr int kYol[] = {2, 3, 4, 3};

}  // namespace

void FirlatmaSkalasi::kaydet(engine::TypeRegistry& types) {
  types.add<FirlatmaSkalasi>("FirlatmaSkalasi")
      .field("puanYazi", &FirlatmaSkalasi::puanYazi)
      .field("adimSuresi", &FirlatmaSkalasi::adimSuresi)
      .field("itmeOlcegi", &FirlatmaSkalasi::itmeOlcegi)
      .field("topPatlamaSes", &FirlatmaSkalasi::topPatlamaSes)
      .method<&FirlatmaSkalasi::Firlat>("Firlat")
      .method<&FirlatmaSkalasi::Firladi>("Firladi")
      .method<&FirlatmaSkalasi::Kaybol>("Kaybol");
}

glm::vec3 FirlatmaSkalasi::itme(int puan) {
  switch (puan) {
    case 2: return {1000, 4000, 0};
    case 3: return {1750, 4000, 0};
    case 4: return {2250, 4000, 0};
    default: return glm::vec3(0);
  }
}

void FirlatmaSkalasi::onEnable() {
  bolumYonetim = world().findObjectOfType<BolumlerYonetimi>();
  sesYonetimi = SesYonetimi::bul(world());
  if (!topPatlamaSes) coz(world(), topPatlamaSes);
  dondu_ = false;
  basladi_ = world().time().unscaledTime;
  CarpanGuncelle(kYol[0]);
}

void FirlatmaSkalasi::update() {
  if (dondu_ || adimSuresi <= 0) return;
  const auto adim = static_cast<long long>((world().time().unscaledTime - basladi_) / adimSuresi);
  const int deger = kYol[adim % static_cast<long long>(std::size(kYol))];
  if (deger != puan) CarpanGuncelle(deger);
}

void FirlatmaSkalasi::CarpanGuncelle(int deger) {
  puan = deger;
  if (puanYazi) puanYazi->text = std::to_string(deger) + "X";
}

void FirlatmaSkalasi::Firlat() {
  if (dondu_) return;  // one throw a showing
  dondu_ = true;
  Oyuncu* oyuncu = world().findObjectOfType<Oyuncu>();
  if (!oyuncu) return;
  if (sesYonetimi) sesYonetimi->SesCal(sesYonetimi->dugmeSesKaynak.get(), topPatlamaSes, 1);
  engine::GameObject& sef = oyuncu->gameObject();
  // Out of the ball before it bursts, or he would shrink with it.
  sef.setParent(oyuncu->ebeveyn.get(), true);
  if (oyuncu->topNesne) {
    if (auto* top = oyuncu->topNesne->getComponent<engine::anim::Animator>()) top->setTrigger("Patla");
  }
  if (oyuncu->cukur) {
    const Cukur* c = oyuncu->cukur->getComponent<Cukur>();
    auto* kaynaklar = resourcesOf(world());
    if (c && c->duman && kaynaklar) {
      const glm::quat yukari = glm::rotation(glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
      auto& duman =
          kaynaklar->instantiate(world(), *c->duman.target, bolumYonetim ? bolumYonetim->eklenecekler.get() : nullptr,
                                 oyuncu->cukur->position(), yukari);
      world().destroy(duman, 3);
    }
  }
  // Through everything on the way up, solid again once clear of the pit.
  if (auto* kutu = sef.getComponent<engine::physics::BoxCollider>()) kutu->setTrigger(true);
  invoke("Firladi", 0.5f);
  if (oyuncu->rb) {
    oyuncu->rb->setKinematic(false);
    oyuncu->rb->teleport();
    oyuncu->rb->addForce(itme(puan) * itmeOlcegi, engine::physics::ForceMode::Acceleration);
  }
  invoke("Kaybol", 0.5f);
}

void FirlatmaSkalasi::Firladi() {
  Oyuncu* oyuncu = world().findObjectOfType<Oyuncu>();
  if (!oyuncu) return;
  if (auto* kutu = oyuncu->gameObject().getComponent<engine::physics::BoxCollider>()) kutu->setTrigger(false);
}

void FirlatmaSkalasi::Kaybol() {
  if (engine::GameObject* panel = gameObject().parent()) panel->setActive(false);
}

}  // namespace game
