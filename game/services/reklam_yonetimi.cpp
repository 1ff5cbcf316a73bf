#include "game/services/reklam_yonetimi.h"

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "game/common/game_services.h"
#include "game/services/video_alici.h"
#include "platform/advertising.h"

namespace game {
namespace {

// The receiver on `nesne` that comes first in the receivers' order.
VideoAlici* ilkAlici(engine::GameObject& nesne) {
  VideoAlici* ilk = nullptr;
  for (const auto& c : nesne.components()) {
    if (c->destroyed()) continue;
    auto* alici = dynamic_cast<VideoAlici*>(c.get());
    if (alici && (!ilk || alici->sira() < ilk->sira())) ilk = alici;
  }
  return ilk;
}

}  // namespace

void ReklamYonetimi::kaydet(engine::TypeRegistry& types) { types.add<ReklamYonetimi>("ReklamYonetimi"); }

void ReklamYonetimi::awake() {
  if (gameobject && gameobject.get() != &gameObject()) {
    world().destroyImmediate(gameObject());
    return;
  }
  gameobject = &gameObject();
  world().dontDestroyOnLoad(gameObject());
  if (auto* reklam = advertisingOf(world())) {
    bannerHazir = reklam->isBannerLoaded();
    engine::Ref<ReklamYonetimi> self(this);
    reklam->setBannerListener([self] {
      if (self) self->bannerHazir = true;
    });
    reklam->setRewardedListener([self](bool izlendi) {
      if (!self || !self->nesne) return;
      VideoAlici* alici = ilkAlici(*self->nesne);
      if (!alici) return;
      if (izlendi) {
        alici->VideoSonunaKadarIzlendi();
      } else {
        alici->VideoIzlenmedi();
      }
    });
  }
}

void ReklamYonetimi::onDestroy() {
  if (gameobject.get() != &gameObject()) return;
  if (auto* reklam = advertisingOf(world())) {
    reklam->setBannerListener({});
    reklam->setRewardedListener({});
  }
}

void ReklamYonetimi::ShowBanner() {
  if (auto* reklam = advertisingOf(world())) reklam->showBanner();
}

void ReklamYonetimi::ShowRewardedVideo(engine::GameObject& _nesne) {
  nesne = &_nesne;
  if (auto* reklam = advertisingOf(world())) reklam->showRewarded();
}

bool ReklamYonetimi::RewardedVideoHazir(const engine::World& world) {
  const auto* reklam = advertisingOf(world);
  return reklam && reklam->isRewardedReady();
}

void ReklamYonetimi::HideBanner() {
  if (auto* reklam = advertisingOf(world())) reklam->hideBanner();
}

}  // namespace game
