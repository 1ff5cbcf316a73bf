#include "game/world/boss_canavar.h"

#include <fmt/format.h>

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "game/common/game_services.h"
#include "game/control/bolumler_yonetimi.h"

namespace game {

void BossCanavar::kaydet(engine::TypeRegistry& types) {
  types.add<BossCanavar>("BossCanavar")
      .field("ilkBeklemeSuresi", &BossCanavar::ilkBeklemeSuresi)
      .field("canAdedi", &BossCanavar::canAdedi)
      .method<&BossCanavar::CanavarShowBitti>("CanavarShowBitti");
}

void BossCanavar::awake() { bolumlerYonetimi = world().findObjectOfType<BolumlerYonetimi>(); }

void BossCanavar::CanavarShowBasladi() {
  kalanCanAdedi = canAdedi;
  showbitti = false;
  traceLog(world(), fmt::format("BossCanavar: the show begins, {} lives", canAdedi));
  invoke("CanavarShowBitti", ilkBeklemeSuresi);
}

void BossCanavar::CanavarShowBitti() {
  if (showbitti) return;
  showbitti = true;
  cancelInvoke("CanavarShowBitti");
  traceLog(world(), "BossCanavar: the show is over");
  if (bolumlerYonetimi) bolumlerYonetimi->KameraVeIsikOyuncuyaOdaklansin();
}

}  // namespace game
