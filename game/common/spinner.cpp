/*
 * Turns a picture a little each frame, by an angle taken from the unscaled frame time.
 */
#include "game/common/spinner.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"

namespace game {

void Spinner::kaydet(engine::TypeRegistry& types) {
  types.add<Spinner>("Spinner").field("Progress", &Spinner::Progress).field("RotationSpeed", &Spinner::RotationSpeed);
}

void Spinner::update() {
  engine::GameObject* resim = Progress.get();
  if (!resim) return;
  const float aci = glm::radians(RotationSpeed * time().unscaledDeltaTime);
  // Multiplying on the right turns about the picture's own Z; normalising stops rounding errors
  // from building up over many frames.
  resim->setLocalRotation(glm::normalize(resim->localRotation() * glm::angleAxis(aci, glm::vec3(0, 0, 1))));
}

}  // namespace game
