/*
 * Decides on each update whether the offer may show, and touches the animator and the button only
 * when the answer changes. The place is judged by failPanelinde, then goster calls Gorun or
 * Kaybol. The outcome of the video is passed on to UIYonetimi, which completes the level or lets
 * play go on.
 */
#include "game/ui/skip_level.h"

#include "engine/anim/animator.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/player/ekrana_dokunma.h"
#include "game/services/reklam_yonetimi.h"
#include "game/ui/ui_yonetimi.h"

namespace game {

void SkipLevel::kaydet(engine::TypeRegistry& types) {
  types.add<SkipLevel>("SkipLevel")
      .field("failPanelinde", &SkipLevel::failPanelinde)
      .method<&SkipLevel::Gorun>("Gorun")
      .method<&SkipLevel::Kaybol>("Kaybol")
      .method<&SkipLevel::VideoSonunaKadarIzlendi>("VideoSonunaKadarIzlendi")
      .method<&SkipLevel::VideoIzlenmedi>("VideoIzlenmedi");
}

void SkipLevel::start() {
  uiYonetimi = world().findObjectOfType<UIYonetimi>();
  ekranadokunma = world().findObjectOfType<EkranaDokunma>();
  animator = gameObject().getComponent<engine::anim::Animator>();
  // Looked up once; without an animator the id stays -1 and the flag is left alone.
  if (animator) gorunBayragi_ = animator->parameterId("Görün");
  dugme_ = gameObject().getComponentInChildren<engine::ui::Button>(true);
  // Called directly: gorunuyor_ already starts as false, so goster(false) would return at once and
  // leave the button as the scene set it.
  Kaybol();
}

void SkipLevel::update() {
  bool yer = false;
  if (failPanelinde) {
    const auto* panel = uiYonetimi ? uiYonetimi->kaybetmePaneli.get() : nullptr;
    // A panel switched on under a hidden parent does not count as open.
    yer = panel && panel->activeInHierarchy();
  } else {
    yer = ekranadokunma && ekranadokunma->dokunulabilir;
  }
  goster(yer && ReklamYonetimi::RewardedVideoHazir(world()));
}

void SkipLevel::goster(bool gorunur) {
  if (gorunur == gorunuyor_) return;
  if (gorunur) {
    Gorun();
  } else {
    Kaybol();
  }
}

// A hidden offer cannot be pressed either: skipping stops play until the video reports back, and
// with no video to show nothing would report.
void SkipLevel::Gorun() {
  gorunuyor_ = true;
  if (animator && gorunBayragi_ >= 0) animator->setBool(gorunBayragi_, true);
  if (dugme_) dugme_->interactable = true;
}

void SkipLevel::Kaybol() {
  gorunuyor_ = false;
  if (animator && gorunBayragi_ >= 0) animator->setBool(gorunBayragi_, false);
  if (dugme_) dugme_->interactable = false;
}

void SkipLevel::VideoSonunaKadarIzlendi() {
  if (uiYonetimi) uiYonetimi->GostergeSkipReklamIzlendi();
}

void SkipLevel::VideoIzlenmedi() {
  if (uiYonetimi) uiYonetimi->GostergeSkipReklamIzlenmedi();
}

}  // namespace game
