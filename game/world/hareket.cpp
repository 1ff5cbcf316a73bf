/*
 * Moves a prop each frame in one of three ways, in fixed priority: turning, then the vertical
 * swing, then the horizontal one. awake records the rest position and the cubes below the object;
 * update swings about that position and skips the frame while the first cube is out of view.
 */
#include "game/world/hareket.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "game/common/ping_pong.h"
#include "game/world/kup.h"

namespace game {

void Hareket::kaydet(engine::TypeRegistry& types) {
  types.add<Hareket>("Hareket")
      .field("dondur", &Hareket::dondur)
      .field("hiz", &Hareket::hiz)
      .field("yatayHareketEtsin", &Hareket::yatayHareketEtsin)
      .field("yatayMesafe", &Hareket::yatayMesafe)
      .field("yatayHiz", &Hareket::yatayHiz)
      .field("dikeyHareketEtsin", &Hareket::dikeyHareketEtsin)
      .field("dikeyMesafe", &Hareket::dikeyMesafe)
      .field("dikeyHiz", &Hareket::dikeyHiz);
}

void Hareket::awake() {
  poz = gameObject().localPosition();
  std::vector<Kup*> bulunan;
  gameObject().getComponentsInChildren(bulunan, true);
  kupler.assign(bulunan.begin(), bulunan.end());
}

void Hareket::update() {
  // The list is never shortened, so the same cube stays in charge; once its Ref is empty the prop
  // moves regardless of view.
  if (!kupler.empty() && kupler.front() && !kupler.front()->gorunuyor) return;
  if (dondur) {
    const float aci = glm::radians(hiz * time().deltaTime);
    gameObject().setLocalRotation(gameObject().localRotation() * glm::angleAxis(aci, glm::vec3(0, 0, 1)));
    return;
  }
  // Absolute time, not a running sum: after a pause out of view a swing jumps to where it would
  // have been, while a turn resumes where it stopped.
  const auto t = static_cast<float>(time().time);
  if (dikeyHareketEtsin) {
    const auto mesafe = static_cast<float>(dikeyMesafe);
    gameObject().setLocalPosition({poz.x, poz.y + PingPong(t * dikeyHiz, mesafe) - mesafe / 2, poz.z});
  } else if (yatayHareketEtsin) {
    // Half the distance is taken off to centre the swing: with 10, PingPong gives 0 to 10 and the
    // offset runs from -5 to +5.
    const auto mesafe = static_cast<float>(yatayMesafe);
    gameObject().setLocalPosition({poz.x + PingPong(t * yatayHiz, mesafe) - mesafe / 2, poz.y, poz.z});
  }
}

}  // namespace game
