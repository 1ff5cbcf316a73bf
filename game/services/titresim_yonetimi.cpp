/*
 * Passes vibration requests to the platform service while the setting allows it. awake must run
 * before the other calls have any effect: it fetches the store and the service and loads the
 * setting, and a later copy leaves before that, with both pointers null. A toggle flips the flag,
 * saves it and then plays a button sound.
 */
#include "game/services/titresim_yonetimi.h"

#include <string_view>

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "game/common/game_services.h"
#include "game/common/tek_ornek.h"
#include "game/services/ses_yonetimi.h"
#include "platform/vibration.h"

namespace game {

namespace {
constexpr const char* kTitresimAnahtari = "Titreşim";
constexpr std::string_view kAcik = "Açık";
constexpr std::string_view kKapali = "Kapalı";
}  // namespace

void TitresimYonetimi::kaydet(engine::TypeRegistry& types) {
  types.add<TitresimYonetimi>("TitresimYonetimi")
      .method<&TitresimYonetimi::Titresme>("Titresme")
      .method<&TitresimYonetimi::TitresimAcikKapali>("TitresimAcikKapali");
}

TitresimYonetimi* TitresimYonetimi::bul(const engine::World& world) { return ilkOrnek<TitresimYonetimi>(world); }

void TitresimYonetimi::awake() {
  if (!ilkOrnekOl(*this, gameobject)) return;
  store_ = storeOf(world());
  titresim_ = vibrationOf(world());
  if (store_) {
    if (store_->hasKey(kTitresimAnahtari)) {
      // Exact match: a stored text other than "Açık" reads as off.
      titresimAcik = store_->getString(kTitresimAnahtari) == kAcik;
    } else {
      // With no saved choice, vibration starts on and the key is written at once.
      store_->setString(kTitresimAnahtari, kAcik);
      titresimAcik = true;
    }
  }
  sesyonetimi = SesYonetimi::bul(world());
}

void TitresimYonetimi::Titres(std::int64_t sure) {
  if (titresimAcik && titresim_) titresim_->vibrate(sure);
}

void TitresimYonetimi::Titresme() {
  if (titresim_) titresim_->cancel();
}

void TitresimYonetimi::TitresimAcikKapali() {
  // Flipped first, because the saved text and the choice of sound below both follow the new value.
  titresimAcik = !titresimAcik;
  if (store_) store_->setString(kTitresimAnahtari, titresimAcik ? kAcik : kKapali);
  // The button sounds follow the sound setting, not this one.
  if (!sesyonetimi) return;
  if (titresimAcik) {
    sesyonetimi->MenuGirisSesCal(1);
  } else {
    sesyonetimi->MenuCikisSesCal(1);
  }
}

}  // namespace game
