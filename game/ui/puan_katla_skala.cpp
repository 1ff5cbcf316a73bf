/*
 * Runs one showing of the multiplier scale, from the moving pointer to the continue panel.
 * Enabling the object rearms it, animation events keep the current multiplier up to date, and the
 * first press freezes the pointer and passes the multiplier to the interface. The rest runs on
 * timed calls by name: Kaybol 0.5 seconds after the press, then Bitti 1 second later, so the
 * continue panel comes after about 1.5 seconds.
 */
#include "game/ui/puan_katla_skala.h"

#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/common/tek_ornek.h"
#include "game/control/bolumler_yonetimi.h"
#include "game/control/oyun_yonetimi.h"
#include "game/services/ses_yonetimi.h"
#include "game/ui/ui_yonetimi.h"

namespace game {

// The name "PuanGuncelle" leads to isaretciGecti, which takes no argument and reads the number
// from the current event; methods named in invoke and bind must be listed here under the same
// text.
void PuanKatlaSkala::kaydet(engine::TypeRegistry& types) {
  types.add<PuanKatlaSkala>("PuanKatlaSkala")
      .field("fazladanPuanDugme", &PuanKatlaSkala::fazladanPuanDugme)
      .field("noThanksDugme", &PuanKatlaSkala::noThanksDugme)
      .field("devamPanel", &PuanKatlaSkala::devamPanel)
      .field("puanYazi", &PuanKatlaSkala::puanYazi)
      .field("puan", &PuanKatlaSkala::puan)
      .method<&PuanKatlaSkala::isaretciGecti>("PuanGuncelle")
      .method<&PuanKatlaSkala::PuanVer>("PuanVer")
      .method<&PuanKatlaSkala::Kaybol>("Kaybol")
      .method<&PuanKatlaSkala::KaybolmaSonrasiHizliAcilis>("KaybolmaSonrasiHizliAcilis")
      .method<&PuanKatlaSkala::Bitti>("Bitti");
}

void PuanKatlaSkala::start() {
  sesyonetimi = SesYonetimi::bul(world());
  bolumlerYonetimi = world().findObjectOfType<BolumlerYonetimi>();
  uiYonetim = world().findObjectOfType<UIYonetimi>();
  if (fazladanPuanDugme) {
    if (auto* dugme = fazladanPuanDugme->getComponent<engine::ui::Button>()) dugme->bind(*this, "PuanVer");
  }
}

// Undoes what the last press left behind: without it the flag would block the button and the
// animators would stay off.
void PuanKatlaSkala::onEnable() {
  oyunYonetimi = ilkOrnek<OyunYonetimi>(world());
  puanvertiklandi = false;
  animasyonlar(true);
  if (noThanksDugme) noThanksDugme->setActive(false);
  if (devamPanel) devamPanel->setActive(false);
}

void PuanKatlaSkala::animasyonlar(bool acik) {
  if (fazladanPuanDugme) {
    if (auto* a = fazladanPuanDugme->getComponent<engine::anim::Animator>()) a->setEnabled(acik);
  }
  if (auto* a = gameObject().getComponent<engine::anim::Animator>()) a->setEnabled(acik);
}

// The event's number is rounded, not cut, so 2.9999 counts as 3. Outside an event the multiplier
// stays as it was.
void PuanKatlaSkala::isaretciGecti() {
  const auto* a = gameObject().getComponent<engine::anim::Animator>();
  const auto* olay = a ? a->currentEvent() : nullptr;
  if (olay) PuanGuncelle(static_cast<int>(std::lround(olay->value)));
}

void PuanKatlaSkala::PuanGuncelle(int deger) {
  puan = deger;
  if (puanYazi) puanYazi->setText(std::to_string(deger) + "X");
}

void PuanKatlaSkala::PuanVer() {
  if (puanvertiklandi) return;
  if (sesyonetimi) sesyonetimi->MenuGirisSesCal(1);
  puanvertiklandi = true;
  // Stopping the pointer keeps the multiplier on screen equal to the one handed over below.
  animasyonlar(false);
  if (noThanksDugme) noThanksDugme->setActive(false);
  if (uiYonetim) uiYonetim->PuanKatlaKabulEdildi(puan);
  invoke("Kaybol", 0.5f);
}

// The fade belongs to the parent's animator; this object's own one is switched off by a press and
// could not play it.
void PuanKatlaSkala::ebeveyneKaybol() {
  engine::GameObject* ebeveyn = gameObject().parent();
  auto* a = ebeveyn ? ebeveyn->getComponent<engine::anim::Animator>() : nullptr;
  if (a) a->setTrigger("Kaybol");
}

void PuanKatlaSkala::Kaybol() {
  ebeveyneKaybol();
  invoke("Bitti", 1);
}

// The same fade with a shorter wait: the continue panel follows after 0.3 seconds instead of 1.
void PuanKatlaSkala::KaybolmaSonrasiHizliAcilis() {
  ebeveyneKaybol();
  invoke("Bitti", 0.3f);
}

void PuanKatlaSkala::Bitti() {
  if (devamPanel) devamPanel->setActive(true);
}

}  // namespace game
