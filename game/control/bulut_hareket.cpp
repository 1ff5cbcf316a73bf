/*
 * Sets the cloud rotation from total game time instead of adding a step per frame, so uneven
 * frames cause no drift.
 */
#include "game/control/bulut_hareket.h"

#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/render/scene/render_components.h"

namespace game {

void BulutHareket::kaydet(engine::TypeRegistry& types) {
  types.add<BulutHareket>("BulutHareket").field("gokyuzu", &BulutHareket::gokyuzu).field("hiz", &BulutHareket::hiz);
}

void BulutHareket::update() {
  // At 90 seconds with hiz 2 the value is 180; it is not wrapped at 360.
  if (engine::render::SkyDome* g = gokyuzu.get()) g->cloudRotation = static_cast<float>(time().time) * hiz;
}

}  // namespace game
