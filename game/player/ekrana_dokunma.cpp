#include "game/player/ekrana_dokunma.h"

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui_system.h"
#include "game/common/game_services.h"
#include "game/player/oyuncu.h"

namespace game {

void EkranaDokunma::kaydet(engine::TypeRegistry& types) {
  types.add<EkranaDokunma>("EkranaDokunma").field("dokunulabilir", &EkranaDokunma::dokunulabilir);
}

void EkranaDokunma::awake() {
  oyuncu = world().findObjectOfType<Oyuncu>();
  input_ = world().service<engine::Input>();
}

void EkranaDokunma::update() {
  const engine::Input* input = input_;
  if (!input || input->touchCount() == 0 || !oyuncu) return;
  // Only the first finger counts; lifting it always reaches the chef, so a growing knife is
  // released even after the interface has disabled touches. A touch the system cancels (an
  // advert over the game, a call) ends as a lift does: the knife must not grow on until it breaks.
  const engine::Touch& dokunma = input->touch(0);
  // A touch that lands on the interface (a button, a panel) is the interface's, not the chef's.
  const auto* arayuz = world().service<engine::ui::UiSystem>();
  const bool arayuzde = arayuz && arayuz->isOverInterface(dokunma.fingerId);
  if (dokunma.phase == engine::TouchPhase::Began && dokunulabilir && !arayuzde) {
    oyuncu->EkranaDokunuldu();
  } else if (dokunma.phase == engine::TouchPhase::Ended || dokunma.phase == engine::TouchPhase::Cancelled) {
    oyuncu->ParmakCekildi();
  }
}

void EkranaDokunma::OyuncuDegisti() {
  oyuncu = world().findObjectOfType<Oyuncu>();
  traceLog(world(), oyuncu ? "EkranaDokunma: follows the new chef" : "EkranaDokunma: no chef in the scene");
}

}  // namespace game
