/*
 * Picks one colour at random in awake and sets it on every BoxRenderer found in the object and its
 * children; with no colours listed, the boxes keep the ones they have.
 */
#include "game/world/melankolik_duvar.h"

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/render/scene/render_components.h"

namespace game {

void MelankolikDuvar::kaydet(engine::TypeRegistry& types) {
  types.add<MelankolikDuvar>("MelankolikDuvar").field("mataryeller", &MelankolikDuvar::mataryeller);
}

void MelankolikDuvar::awake() {
  if (mataryeller.empty()) return;
  const glm::vec4 renk = mataryeller[static_cast<size_t>(world().random().R(0, static_cast<int>(mataryeller.size())))];
  std::vector<engine::render::BoxRenderer*> kutular;
  gameObject().getComponentsInChildren(kutular, true);
  for (auto* kutu : kutular) kutu->setColor(renk);
}

}  // namespace game
