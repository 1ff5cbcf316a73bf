#include "game/services/reklam_yonetimi.h"

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "game/common/game_services.h"
#include "platform/advertising.h"

namespace game {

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
  }
}

void ReklamYonetimi::onDestroy() {
  if (gameobject.get() != &gameObject()) return;
  if (auto* reklam = advertisingOf(world())) reklam->setBannerListener({});
}

void ReklamYonetimi::ShowBanner() {
  if (auto* reklam = advertisingOf(world())) reklam->showBanner();
}

}  // namespace game
