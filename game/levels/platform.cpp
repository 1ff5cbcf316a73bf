/*
 * Measures a course platform and moves it when it is a lift. The length is worked out once in
 * awake from the children; start fixes the base position and draws the vertical travel and speed;
 * update then places a lift anew each frame from those values and the running time.
 */
#include "game/levels/platform.h"

#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/common/ping_pong.h"
#include "game/control/zemin_blok.h"
#include "game/world/yuva_isaretleri.h"

namespace game {

void Platform::kaydet(engine::TypeRegistry& types) {
  types.add<Platform>("Platform")
      .field("bitisMi", &Platform::bitisMi)
      .field("asagiMerdiven", &Platform::asagiMerdiven)
      .field("yukariMerdiven", &Platform::yukariMerdiven)
      .field("dikeyAsansor", &Platform::dikeyAsansor)
      .field("minDikeyMesafe", &Platform::minDikeyMesafe)
      .field("makDikeyMesafe", &Platform::makDikeyMesafe)
      .field("minDikeyHiz", &Platform::minDikeyHiz)
      .field("makDikeyHiz", &Platform::makDikeyHiz)
      .field("yatayAsansor", &Platform::yatayAsansor)
      .field("yatayMesafe", &Platform::yatayMesafe)
      .field("yatayHiz", &Platform::yatayHiz)
      .field("en", &Platform::en);
}

int Platform::BlokSay(const engine::GameObject& platform) {
  int adet = 0;
  for (const engine::GameObject* cocuk : platform.children()) {
    // A gap or a row of spikes takes a block's room on the course like a block does.
    if (cocuk->getComponent<ZeminBlok>() || cocuk->getComponent<Bosluk>() || cocuk->getComponent<Diken>()) ++adet;
  }
  return adet;
}

void Platform::awake() {
  const int adet = BlokSay(gameObject());
  // A horizontal lift takes half as much room again for its sideways travel.
  blokAdedi = yatayAsansor ? adet + adet / 2 : adet;
  // Five blocks with en 5 give 25; as a horizontal lift they count as 5 + 2 = 7 blocks, so 35.
  mesafe = blokAdedi * en;
}

void Platform::start() {
  // Lift positions are all computed from this one, so the piece must be placed before start runs.
  poz = gameObject().localPosition();
  auto& random = world().random();
  dikeyMesafe = random.R(minDikeyMesafe, makDikeyMesafe);
  dikeyHiz = random.R(minDikeyHiz, makDikeyHiz);
}

void Platform::update() {
  const float t = static_cast<float>(time().time);
  if (yatayAsansor) {
    const float yatay = static_cast<float>(yatayMesafe);
    // With yatayMesafe 10, x travels from poz.x to poz.x + 10.
    gameObject().setLocalPosition(
        {poz.x + static_cast<float>(yatayMesafe / 2) + PingPong(t * yatayHiz, yatay) - yatay * 0.5f, poz.y, poz.z});
  } else if (dikeyAsansor) {
    const float dikey = static_cast<float>(dikeyMesafe);
    // With dikeyMesafe 20, y swings from 10 below poz.y to 10 above.
    gameObject().setLocalPosition(
        {poz.x, poz.y + PingPong(t * static_cast<float>(dikeyHiz), dikey) - dikey * 0.5f, poz.z});
  }
}

}  // namespace game
