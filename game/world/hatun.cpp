#include "game/world/hatun.h"

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "game/common/game_services.h"
#include "game/common/ses.h"
#include "game/control/bolumler_yonetimi.h"

namespace game {

void Hatun::kaydet(engine::TypeRegistry& types) {
  types.add<Hatun>("Hatun").field("sesler", &Hatun::sesler).method<&Hatun::Bagir>("Bagir");
}

void Hatun::awake() {
  bagirdi = false;
  bolumlerYonetimi = world().findObjectOfType<BolumlerYonetimi>();
  klipler_.clear();
  for (const std::string& ad : sesler) klipler_.emplace_back(world(), ad);
}

void Hatun::Bagir() {
  if (bagirdi) return;
  bagirdi = true;
  if (klipler_.empty()) return;
  sesCal(world(), klipler_[static_cast<size_t>(world().random().R(0, static_cast<int>(klipler_.size())))], 0.5f);
}

}  // namespace game
