#include "game/player/ekrana_dokunma.h"

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "game/common/game_services.h"
#include "game/player/oyuncu.h"

namespace game {

void EkranaDokunma::kaydet(engine::TypeRegistry& types) {
  types.add<EkranaDokunma>("EkranaDokunma").field("dokunulabilir", &EkranaDokunma::dokunulabilir);
}

void EkranaDokunma::awake() { oyuncu = world().findObjectOfType<Oyuncu>(); }

void EkranaDokunma::OyuncuDegisti() {
  oyuncu = world().findObjectOfType<Oyuncu>();
  traceLog(world(), oyuncu ? "EkranaDokunma: follows the new chef" : "EkranaDokunma: no chef in the scene");
}

}  // namespace game
