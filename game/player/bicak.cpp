/*
 * Ends a knife by shrinking or by breaking, and reports what its parts touch. BicakUzayanBolum
 * hides the pieces at creation and records their average height; BicakParca pins a part in place
 * while sabitle is set and sorts its contacts into calls on the chef. Both endings set bosta on
 * the knife at once, so its parts drop new collisions while it is still around.
 */
#include "game/player/bicak.h"

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/physics/scene/physics_components.h"
#include "engine/render/scene/render_scene.h"
#include "game/player/oyuncu.h"
#include "game/world/boss_canavar.h"
#include "game/world/olum.h"
#include "game/world/zombi.h"

namespace game {

using engine::physics::BoxCollider;
using engine::physics::ForceMode;
using engine::physics::Rigidbody;

void Bicak::kaydet(engine::TypeRegistry& types) {
  types.add<Bicak>("Bicak")
      .field("bicakID", &Bicak::bicakID)
      .field("uzayanBolum", &Bicak::uzayanBolum)
      .field("ucBolum", &Bicak::ucBolum)
      .field("kuculmeMiktari", &Bicak::kuculmeMiktari)
      .field("kirilmaSuresi", &Bicak::kirilmaSuresi)
      .field("kuyruk", &Bicak::kuyruk);
}

void Bicak::awake() { KuyrukGoster(false); }

void Bicak::KuyrukGoster(bool goster) {
  if (!kuyruk) return;
  // Old points go on every switch, so a trail shown again does not join up with its last path.
  kuyruk->clearPoints();
  kuyruk->emitting = goster;
  kuyruk->setEnabled(goster);
}

void Bicak::BicakKaybolsun(float suresonra) {
  bosta = true;
  startRoutine(kuculme(suresonra));
}

// From scale 1 with kuculmeMiktari 0.03 the knife shrinks for 33 frames to 0.01 and is destroyed
// on the next. The step must be above zero, or the loop never ends.
engine::Routine Bicak::kuculme(float suresonra) {
  co_await engine::WaitSeconds{suresonra};
  bosta = true;
  KuyrukGoster(false);
  for (;;) {
    co_await engine::NextFrame{};
    glm::vec3 s = gameObject().localScale();
    if (s.x <= kuculmeMiktari) break;
    gameObject().setLocalScale(s - glm::vec3(kuculmeMiktari));
  }
  world().destroy(gameObject());
}

void Bicak::BicakKirilsin() {
  bosta = true;
  engine::World& w = world();
  if (uzayanBolum) {
    if (auto* uzayan = uzayanBolum->getComponent<BicakUzayanBolum>()) {
      auto isaret = [&w] { return w.random().R(0, 2) == 0 ? -1.0f : 1.0f; };
      // Pieces not yet grown are shown and thrown too, so the full set flies whatever the knife's
      // length.
      for (auto& parca : uzayan->parcalar) {
        if (!parca) continue;
        // Free the piece from the knife so that it flies on its own, beside the knife's debris.
        parca->setParent(gameObject().parent(), true);
        parca->setActive(true);
        // On the knife's own layer: the pieces fall on the ground but never knock the chef about
        // or stand under him as something to land on.
        parca->setLayer(kBicakKatmani);
        auto& kutu = parca->addComponent<BoxCollider>();
        glm::vec3 mn, mx;
        // The 0.05 floor gives a flat piece a box with some thickness on each axis.
        if (engine::render::RenderScene::bounds(*parca, mn, mx))
          kutu.setGeometry({0, 0, 0}, glm::max(mx - mn, glm::vec3(0.05f)));
        auto& rb = parca->addComponent<Rigidbody>();
        rb.addForce({isaret() * static_cast<float>(w.random().R(500, 1000)),
                     isaret() * static_cast<float>(w.random().R(500, 1000)),
                     isaret() * static_cast<float>(w.random().R(500, 1000))},
                    ForceMode::Acceleration);
        // Having left the knife, the piece would not go with it and needs its own removal.
        w.destroy(*parca, 3);
      }
    }
  }
  if (ucBolum) {
    // While sabitle is set, BicakParca would keep putting the tip back at poz, so it goes before
    // the body is left to gravity.
    if (auto* p = ucBolum->getComponent<BicakParca>()) w.destroy(*p);
    if (auto* rb = ucBolum->getComponent<Rigidbody>()) {
      rb->setKinematic(false);
      rb->setUseGravity(true);
    }
  }
}

void BicakUzayanBolum::kaydet(engine::TypeRegistry& types) {
  types.add<BicakUzayanBolum>("BicakUzayanBolum")
      .field("ozelYukseklik", &BicakUzayanBolum::ozelYukseklik)
      .field("parcalar", &BicakUzayanBolum::parcalar)
      .field("mesafe", &BicakUzayanBolum::mesafe);
}

void BicakUzayanBolum::awake() {
  if (parcalar.empty()) return;
  for (auto& parca : parcalar) {
    if (!parca) continue;
    glm::vec3 mn, mx;
    if (engine::render::RenderScene::bounds(*parca, mn, mx)) mesafe += mx.y - mn.y;
    parca->setActive(false);
  }
  // Heights 0.2, 0.3 and 0.4 added to a mesafe of 0 give 0.3. The early return for an empty list
  // avoids dividing by zero.
  mesafe /= static_cast<float>(parcalar.size());
}

void BicakParca::kaydet(engine::TypeRegistry& types) { types.add<BicakParca>("BicakParca"); }

void BicakParca::awake() {
  poz = gameObject().localPosition();
  oyuncu = world().findObjectOfType<Oyuncu>();
}

void BicakParca::tut() {
  if (!sabitle) return;
  gameObject().setLocalRotation(glm::quat(1, 0, 0, 0));
  gameObject().setLocalPosition(poz);
  // The part rides the chef: nothing may carry it off between steps.
  if (auto* rb = gameObject().getComponent<Rigidbody>()) {
    rb->setVelocity(glm::vec3(0));
    rb->setAngularVelocity(glm::vec3(0));
  }
}

// The kinds are tested in order and the first match wins. Parents are searched as well, so
// touching a child object of a zombie counts as touching the zombie.
void BicakParca::onCollisionEnter(const engine::Collision& c) {
  const Bicak* bicak = gameObject().parent() ? gameObject().parent()->getComponent<Bicak>() : nullptr;
  if (!oyuncu || !c.other || (bicak && bicak->bosta)) return;
  if (c.other->getComponentInParent<Olum>()) {
    // The knife stands between the chef and the death zone.
    olumalaninacarpti = true;
  } else if (c.other->getComponentInParent<Zombi>()) {
    oyuncu->BicakZombiyeCarpti(c);
  } else if (c.other->getComponentInParent<BossCanavar>()) {
    oyuncu->BicakCanavaraCarpti(c);
  } else {
    oyuncu->BicakCarpisma(c);
  }
}

// Only zombies and bosses are reported for as long as contact lasts; other hits are passed on
// once, on entering.
void BicakParca::onCollisionStay(const engine::Collision& c) {
  if (!oyuncu || !c.other) return;
  if (c.other->getComponentInParent<Zombi>()) {
    oyuncu->BicakZombiyeCarpti(c);
  } else if (c.other->getComponentInParent<BossCanavar>()) {
    oyuncu->BicakCanavaraCarpti(c);
  }
}

void BicakParca::onTriggerEnter(const engine::Collision& c) {
  if (oyuncu && c.other) oyuncu->BicakTriger(*c.other);
}

}  // namespace game
