/*
 * Gives four kinds of trap one shared way to pick and play impact clips. SesCal reads the last
 * index from the store under the object's name, has farkliSec choose another, writes it back and
 * plays that clip; awake resets the stored index to 0.
 */
#include "game/world/ses_dongusu.h"

#include "engine/audio/scene/audio_source_component.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "game/common/game_services.h"
#include "game/services/ses_yonetimi.h"

namespace game {

namespace {
template <class T>
void sesDongusuKaydet(engine::TypeRegistry& types, const char* ad) {
  // sesler belongs to the base, so &T::sesler is a pointer to a SesDongusu member; the cast makes
  // it one of T, the type being registered.
  types.add<T>(ad)
      .field("sesler", static_cast<std::vector<Klip> T::*>(&T::sesler))
      .template method<&T::SesCal>("SesCal");
}
}  // namespace

void Giyotin::kaydet(engine::TypeRegistry& types) { sesDongusuKaydet<Giyotin>(types, "Giyotin"); }
void Dikenler::kaydet(engine::TypeRegistry& types) { sesDongusuKaydet<Dikenler>(types, "Dikenler"); }
void Asansor::kaydet(engine::TypeRegistry& types) { sesDongusuKaydet<Asansor>(types, "Asansor"); }
void PressMakinasi::kaydet(engine::TypeRegistry& types) { sesDongusuKaydet<PressMakinasi>(types, "PressMakinasi"); }

void SesDongusu::awake() {
  store_ = storeOf(world());
  if (store_) store_->setInt(gameObject().name(), 0);
  sesKaynak = gameObject().getComponent<engine::AudioSourceComponent>();
  sesYonetimi = SesYonetimi::bul(world());
}

void SesDongusu::SesCal() {
  // Without a store, sesno remembers the last clip for this trap alone.
  const int son = store_ ? store_->getInt(gameObject().name(), sesno) : sesno;
  const int secilen = farkliSec(world().random(), static_cast<int>(sesler.size()), son);
  // A negative index means no clip was chosen; the remembered one stays unchanged.
  if (secilen < 0) return;
  sesno = secilen;
  if (store_) store_->setInt(gameObject().name(), sesno);
  if (sesYonetimi) sesYonetimi->SesCal(sesKaynak.get(), sesler[static_cast<size_t>(sesno)], 1);
}

}  // namespace game
