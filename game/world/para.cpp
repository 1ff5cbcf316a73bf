/*
 * Removes a coin and has the level manager spawn the bonus effect where it stood.
 */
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

void Para::awake() { bolumlerYonetimi = BolumlerYonetimi::bul(world()); }

void Para::YokEt() {
  // A second call on a coin already being destroyed must not spawn a second effect.
  if (gameObject().destroyed()) return;
  const glm::vec3 yer = gameObject().position();
  world().destroy(gameObject());
  if (bolumlerYonetimi) bolumlerYonetimi->BonusDogur(yer);
}

}  // namespace game
