#include "game/world/gorunurluk.h"

#include "engine/anim/animator.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"

namespace game {

void KameradaGorunmeKaybolma::kaydet(engine::TypeRegistry& types) {
  types.add<KameradaGorunmeKaybolma>("KameradaGorunmeKaybolma").field("animator", &KameradaGorunmeKaybolma::animator);
}

void KameradaGorunmeKaybolma::awake() {
  // Unset, it is the object's own: a template cannot name its own root once nested in a scene.
  if (!animator) animator = gameObject().getComponent<engine::anim::Animator>();
  if (animator) animator->setEnabled(false);
}
void KameradaGorunmeKaybolma::onBecameVisible() {
  if (animator) animator->setEnabled(true);
}
void KameradaGorunmeKaybolma::onBecameInvisible() {
  if (animator) animator->setEnabled(false);
}

void KameradanCikincaOl::kaydet(engine::TypeRegistry& types) { types.add<KameradanCikincaOl>("KameradanCikincaOl"); }

void KameradanCikincaOl::onBecameInvisible() { world().destroy(gameObject()); }

}  // namespace game
