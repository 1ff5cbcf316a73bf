/*
 * Runs the chest's gold scale: the pointer's events set the amount, a press freezes it and asks
 * for a rewarded video, and the video's outcome decides whether the chest opens. Both outcomes
 * then meet in Kaybol, which fades the scale through its parent, and in Bitti, which shows the
 * continue panel. The amount chosen at the press has to last until the video reports back, which
 * is why the animators are stopped first.
 */
#include "game/ui/puan_skala.h"

#include <cmath>
#include <string>

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/control/bolumler_yonetimi.h"
#include "game/services/reklam_yonetimi.h"
#include "game/ui/sandik.h"

namespace game {

void PuanSkala::kaydet(engine::TypeRegistry& types) {
  types.add<PuanSkala>("PuanSkala")
      .field("sandik", &PuanSkala::sandik)
      .field("fazladanPuanDugme", &PuanSkala::fazladanPuanDugme)
      .field("noThanksDugme", &PuanSkala::noThanksDugme)
      .field("devamPanel", &PuanSkala::devamPanel)
      .field("puanYazi", &PuanSkala::puanYazi)
      .method<&PuanSkala::puanOlayi>("PuanGuncelle")
      .method<&PuanSkala::PuanVer>("PuanVer")
      .method<&PuanSkala::VideoSonunaKadarIzlendi>("VideoSonunaKadarIzlendi")
      .method<&PuanSkala::VideoIzlenmedi>("VideoIzlenmedi")
      .method<&PuanSkala::Kaybol>("Kaybol")
      .method<&PuanSkala::Bitti>("Bitti");
}

engine::anim::Animator* PuanSkala::kendiAnimatoru() const {
  return gameObject().getComponent<engine::anim::Animator>();
}

void PuanSkala::start() {
  bolumlerYonetimi = world().findObjectOfType<BolumlerYonetimi>();
  if (auto* dugme = fazladanPuanDugme ? fazladanPuanDugme->getComponent<engine::ui::Button>() : nullptr)
    dugme->bind(*this, "PuanVer");
}

void PuanSkala::animatorlerCalissin(bool calissin) {
  if (auto* a = kendiAnimatoru()) a->setEnabled(calissin);
  if (auto* a = fazladanPuanDugme ? fazladanPuanDugme->getComponent<engine::anim::Animator>() : nullptr)
    a->setEnabled(calissin);
}

// A press leaves the flag set and the animators off, so each showing starts by reversing both. The
// refuse button stays hidden until GunlukBonus brings it up on its own timer.
void PuanSkala::onEnable() {
  puanvertiklandi = false;
  animatorlerCalissin(true);
  if (noThanksDugme) noThanksDugme->setActive(false);
  if (devamPanel) devamPanel->setActive(false);
}

// Ten gold make one coin: 300 shows "+300" and gives 30 coins. The division drops a remainder, so
// 305 would also give 30.
void PuanSkala::PuanGuncelle(int deger) {
  puan = deger;
  paraAdet = deger / 10;
  if (puanYazi) puanYazi->setText("+" + std::to_string(deger));
}

void PuanSkala::puanOlayi() {
  const auto* a = kendiAnimatoru();
  const auto* olay = a ? a->currentEvent() : nullptr;
  if (olay) PuanGuncelle(static_cast<int>(std::lround(olay->value)));
}

void PuanSkala::PuanVer() {
  if (puanvertiklandi) return;
  if (bolumlerYonetimi) bolumlerYonetimi->MenuGirisSesCal();
  // GunlukBonus::HayirDugmeGorun reads this flag; a call of it still pending at the press would
  // otherwise bring the refuse button back.
  puanvertiklandi = true;
  animatorlerCalissin(false);
  if (noThanksDugme) noThanksDugme->setActive(false);
  // Nothing is scheduled here: the scale waits, frozen, until VideoSonunaKadarIzlendi or
  // VideoIzlenmedi is called.
  ReklamYonetimi::ShowRewardedVideo(gameObject());
}

void PuanSkala::VideoSonunaKadarIzlendi() {
  if (bolumlerYonetimi) {
    bolumlerYonetimi->IstegeBagliReklamIzledi();
    bolumlerYonetimi->SandikSesiCal(1);
  }
  // The amount is the one under the pointer at the press. False stands where GunlukBonus passes
  // whether a video is on offer: no second offer follows.
  if (Sandik* s = sandik ? sandik->getComponent<Sandik>() : nullptr) s->SandikAcilsin(paraAdet, false);
  invoke("Kaybol", 0.5f);
}

// Without a full viewing no gold is given, but the scale leaves by the same path, so the player
// still reaches the continue panel.
void PuanSkala::VideoIzlenmedi() { invoke("Kaybol", 0.5f); }

// The trigger goes to the parent because this object's own animator is off after a press. The one
// second before Bitti leaves time for the fade.
void PuanSkala::Kaybol() {
  engine::GameObject* ebeveyn = gameObject().parent();
  if (auto* a = ebeveyn ? ebeveyn->getComponent<engine::anim::Animator>() : nullptr) a->setTrigger("Kaybol");
  invoke("Bitti", 1);
}

void PuanSkala::Bitti() {
  if (devamPanel) devamPanel->setActive(true);
}

}  // namespace game
