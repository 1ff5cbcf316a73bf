#include "game/services/sosyal_baslatici.h"

#include <spdlog/spdlog.h>

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "game/common/game_services.h"

namespace game {
namespace {

// The SDK keeps its callbacks for the whole run, past the scene of the object that gave them, so
// they reach the world rather than the object.
void initBitti(engine::World& w) {
  auto* sosyal = socialOf(w);
  if (!sosyal) return;
  if (sosyal->initialised()) {
    sosyal->activateApp();
  } else {
    spdlog::warn("the social SDK failed to initialise");
  }
}

void oyunGizlendi(engine::World& w, bool isGameShown) { w.setTimeScale(isGameShown ? 1.0f : 0.0f); }

}  // namespace

void SosyalBaslatici::kaydet(engine::TypeRegistry& types) {
  types.add<SosyalBaslatici>("SosyalBaslatici").method<&SosyalBaslatici::InitCallback>("InitCallback");
}

void SosyalBaslatici::awake() {
  auto* sosyal = socialOf(world());
  if (!sosyal) return;
  if (sosyal->initialised()) {
    sosyal->activateApp();
    return;
  }
  engine::World& w = world();
  sosyal->initialise([&w] { initBitti(w); }, [&w](bool isGameShown) { oyunGizlendi(w, isGameShown); });
}

void SosyalBaslatici::InitCallback() { initBitti(world()); }

void SosyalBaslatici::OyunGizlendi(bool isGameShown) { oyunGizlendi(world(), isGameShown); }

}  // namespace game
