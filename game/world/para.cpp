#include "game/world/para.h"

#include <fmt/format.h>

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "game/common/game_services.h"
#include "game/control/bolumler_yonetimi.h"

namespace game {

void Para::kaydet(engine::TypeRegistry& types) {
  types.add<Para>("Para").field("puanDegeri", &Para::puanDegeri).method<&Para::YokEt>("YokEt");
}

void Para::awake() { bolumlerYonetimi = world().findObjectOfType<BolumlerYonetimi>(); }

void Para::YokEt() {
  if (gameObject().destroyed()) return;
  const glm::vec3 yer = gameObject().position();
  world().destroy(gameObject());
  // The collection effect's relay (BonusDogur) is not on the level controller yet.
  traceLog(world(), fmt::format("Para: BonusDogur at {:.1f} {:.1f} {:.1f}", yer.x, yer.y, yer.z));
}

}  // namespace game
