/*
 * Turns the multiplier under a moving pointer into the push that throws the chef out of the pit.
 * Animation events keep puan up to date through isaretciGecti; Firlat stops the pointer, frees the
 * chef from the ball and pushes him with the force for that puan. Delayed calls then make him
 * solid again, fade the panel and close it. firlatildi_ lets one throw through for each time the
 * component is enabled.
 */
#include "game/ui/firlatma_skalasi.h"

#include <cmath>
#include <string>

#include <glm/gtx/quaternion.hpp>

#include "engine/anim/animator.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/physics/scene/physics_components.h"
#include "engine/scene/resources.h"
#include "engine/ui/button.h"
#include "game/common/game_services.h"
#include "game/control/bolumler_yonetimi.h"
#include "game/player/oyuncu.h"
#include "game/services/ses_yonetimi.h"
#include "game/world/cukur.h"

namespace game {

// The button binding and the invoke calls find methods by these strings, so both sides must change
// together. "CarpanGuncelle" leads to isaretciGecti, which takes no argument and reads the value
// from the animation event.
void FirlatmaSkalasi::kaydet(engine::TypeRegistry& types) {
  types.add<FirlatmaSkalasi>("FirlatmaSkalasi")
      .field("firlatDugme", &FirlatmaSkalasi::firlatDugme)
      .field("puanYazi", &FirlatmaSkalasi::puanYazi)
      .field("puan", &FirlatmaSkalasi::puan)
      .field("itmeOlcegi", &FirlatmaSkalasi::itmeOlcegi)
      .field("topPatlamaSes", &FirlatmaSkalasi::topPatlamaSes)
      .method<&FirlatmaSkalasi::isaretciGecti>("CarpanGuncelle")
      .method<&FirlatmaSkalasi::Firlat>("Firlat")
      .method<&FirlatmaSkalasi::Firladi>("Firladi")
      .method<&FirlatmaSkalasi::Kaybol>("Kaybol")
      .method<&FirlatmaSkalasi::PaneliKapat>("PaneliKapat");
}

// The upward part stays at 4000 while the sideways part grows with the multiplier: 3 gives 1750
// across, 4 gives 2250. A value outside 2 to 4 gives no push.
glm::vec3 FirlatmaSkalasi::itme(int puan) {
  switch (puan) {
    case 2: return {1000, 4000, 0};
    case 3: return {1750, 4000, 0};
    case 4: return {2250, 4000, 0};
    default: return glm::vec3(0);
  }
}

void FirlatmaSkalasi::onEnable() {
  // The button calls the throw once however often the panel opens: a second call would fling the
  // chef twice as hard.
  if (firlatDugme) {
    auto* dugme = firlatDugme->getComponent<engine::ui::Button>();
    if (dugme && !dugme->boundTo("Firlat")) dugme->bind(*this, "Firlat");
  }
  bolumYonetim = world().findObjectOfType<BolumlerYonetimi>();
  sesYonetimi = SesYonetimi::bul(world());
  if (!topPatlamaSes) coz(world(), topPatlamaSes);
  // Allows a throw again; Firlat sets the flag on its first call, so further presses do nothing
  // until the next enabling.
  firlatildi_ = false;
}

void FirlatmaSkalasi::isaretciGecti() {
  const auto* a = gameObject().getComponent<engine::anim::Animator>();
  const auto* olay = a ? a->currentEvent() : nullptr;
  // Rounds instead of cutting off, so an event value of 2.9999 counts as 3 and not 2.
  if (olay) CarpanGuncelle(static_cast<int>(std::lround(olay->value)));
}

void FirlatmaSkalasi::CarpanGuncelle(int deger) {
  puan = deger;
  if (puanYazi) puanYazi->setText(std::to_string(deger) + "X");
}

void FirlatmaSkalasi::Firlat() {
  if (firlatildi_) return;
  firlatildi_ = true;
  oyuncu = world().findObjectOfType<Oyuncu>();
  if (auto* a = gameObject().getComponent<engine::anim::Animator>()) a->setEnabled(false);  // the pointer stops
  if (!oyuncu) return;
  const glm::vec3 kuvvet = itme(puan);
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
      // Turns the z axis to point up the y axis, so that smoke made along its own z rises from the
      // pit.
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
    // A kinematic body doesn't answer to forces, so this has to come before addForce.
    oyuncu->rb->setKinematic(false);
    oyuncu->rb->teleport();
    oyuncu->rb->addForce(kuvvet * itmeOlcegi, engine::physics::ForceMode::Acceleration);
  }
  invoke("Kaybol", 0.5f);
}

void FirlatmaSkalasi::Firladi() {
  // Looks the chef up again if the reference kept by Firlat has become empty during the half
  // second's delay.
  if (!oyuncu) oyuncu = world().findObjectOfType<Oyuncu>();
  if (!oyuncu) return;
  if (auto* kutu = oyuncu->gameObject().getComponent<engine::physics::BoxCollider>()) kutu->setTrigger(false);
}

// The panel fades and then closes, so that the next pit opens it afresh.
void FirlatmaSkalasi::Kaybol() {
  engine::GameObject* panel = gameObject().parent();
  if (auto* a = panel ? panel->getComponent<engine::anim::Animator>() : nullptr) a->setTrigger("Kaybol");
  // Undoes the switch-off in Firlat; otherwise the pointer would stand still the next time the
  // panel opens.
  if (auto* a = gameObject().getComponent<engine::anim::Animator>()) a->setEnabled(true);
  // Leaves 0.3 seconds for the fade, so the panel closes about 0.8 seconds after the throw (0.5 +
  // 0.3).
  invoke("PaneliKapat", 0.3f);
}

void FirlatmaSkalasi::PaneliKapat() {
  if (engine::GameObject* panel = gameObject().parent()) panel->setActive(false);
}

}  // namespace game
