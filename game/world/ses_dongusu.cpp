#include "game/world/ses_dongusu.h"

#include "engine/audio/scene/audio_source_component.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "game/common/game_services.h"

namespace game {

namespace {
template <class T>
void sesDongusuKaydet(engine::TypeRegistry& types, const char* ad) {
  types.add<T>(ad)
      .field("sesler", static_cast<std::vector<std::string> T::*>(&T::sesler))
      .template method<&T::SesCal>("SesCal");
}
}  // namespace

void Giyotin::kaydet(engine::TypeRegistry& types) { sesDongusuKaydet<Giyotin>(types, "Giyotin"); }
void Dikenler::kaydet(engine::TypeRegistry& types) { sesDongusuKaydet<Dikenler>(types, "Dikenler"); }
void Asansor::kaydet(engine::TypeRegistry& types) { sesDongusuKaydet<Asansor>(types, "Asansor"); }
void PressMakinasi::kaydet(engine::TypeRegistry& types) { sesDongusuKaydet<PressMakinasi>(types, "PressMakinasi"); }

void kaynaktaCal(engine::AudioSourceComponent* kaynak, const engine::ClipHandle& klip, float ses) {
  // The source reports the clip to the trace itself.
  if (kaynak) kaynak->playOneShot(klip, ses);
}

void SesDongusu::awake() {
  store_ = storeOf(world());
  if (store_) store_->setInt(gameObject().name(), 0);
  sesKaynak = gameObject().getComponent<engine::AudioSourceComponent>();
  klipler_.clear();
  if (sesKaynak) {
    for (const std::string& ad : sesler) klipler_.push_back(sesKaynak->findClip(ad));
  }
}

int SesDongusu::sesSec(engine::Random& random, int adet, int son) {
  if (adet <= 0) return -1;
  if (adet == 1) return 0;
  int secilen = son;
  while (secilen == son) secilen = random.R(0, adet);
  return secilen;
}

void SesDongusu::SesCal() {
  const int son = store_ ? store_->getInt(gameObject().name(), sesno) : sesno;
  const int secilen = sesSec(world().random(), static_cast<int>(sesler.size()), son);
  if (secilen < 0) return;
  sesno = secilen;
  if (store_) store_->setInt(gameObject().name(), sesno);
  if (static_cast<size_t>(sesno) < klipler_.size())
    kaynaktaCal(sesKaynak.get(), klipler_[static_cast<size_t>(sesno)], 1);
}

}  // namespace game
