/*
 * Runs one cube's life from resting in its group to being cut or exploded and removed. YokEt and
 * Patlat both go through kopar, which lets only the first of them act, then add their own force.
 * The two Kontrol methods judge the group by its current child count, against the count taken in
 * awake where a share is needed.
 */
#include "game/world/kup.h"

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/physics/scene/physics_components.h"
#include "game/world/buz_kup.h"

namespace game {

using engine::physics::BoxCollider;
using engine::physics::ForceMode;
using engine::physics::Rigidbody;

void Kup::kaydet(engine::TypeRegistry& types) {
  types.add<Kup>("Kup")
      .field("ortaNokta", &Kup::ortaNokta)
      .field("yereDusunceDagilsin", &Kup::yereDusunceDagilsin)
      .field("dagilmaGucu", &Kup::dagilmaGucu)
      .method<&Kup::YokEt>("YokEt")
      .method<&Kup::Patlat>("Patlat")
      .method<&Kup::KatiCisimOl>("KatiCisimOl");
}

void Kup::awake() {
  gorunuyor = false;
  ebeveyn = gameObject().parent();
  // Counts all direct children of the parent at this moment; it is the fixed total for
  // CocukYuzdeKontrol.
  cocuksayisi = ebeveyn ? static_cast<int>(ebeveyn->childCount()) : 0;
  rb = gameObject().getComponent<Rigidbody>();
  col = gameObject().getComponent<BoxCollider>();
  // Runs before the body joins the physics world (every awake comes before any onEnable).
  if (yereDusunceDagilsin && rb) {
    // Unlocks all axes, so the cube can fall and tumble once kopar makes it dynamic.
    rb->freezePosition = glm::vec3(0);
    rb->freezeRotation = glm::vec3(0);
  }
}

bool Kup::kopar() {
  if (temasYapildi) return false;
  temasYapildi = true;
  // Must come before the callers' addForce: a kinematic body does not respond to forces.
  if (rb) rb->setKinematic(false);
  invoke("KatiCisimOl", 0.1f);
  world().destroy(gameObject(), 3);
  return true;
}

void Kup::YokEt() {
  if (!kopar()) return;
  if (rb) rb->addForce(dagilmaGucu, ForceMode::Acceleration);
  engine::GameObject* grup = ebeveyn.get();
  if (!grup || gameObject().parent() != grup) return;
  // Leaving the group lowers its child count at once; a cube thrown by Patlat still counts until
  // it is destroyed.
  gameObject().setParent(grup->parent(), true);
  // The BuzKup component sits one level above the group, on the group's parent.
  if (grup->compareTag("BuzKüp") && grup->parent()) {
    if (auto* buz = grup->parent()->getComponent<BuzKup>()) {
      buz->hasarli = true;
      buz->ZombiCanlansin();
    }
  }
}

void Kup::Patlat() {
  if (!kopar()) return;
  auto& random = world().random();
  auto bilesen = [&random] {
    // The upper bound is exclusive: 1000 to 1199, then an even chance of either sign, so no axis
    // gets a weak push.
    const float buyukluk = static_cast<float>(random.R(1000, 1200));
    return random.R(0, 2) == 0 ? -buyukluk : buyukluk;
  };
  const float x = bilesen();
  const float y = bilesen();
  const float z = bilesen();
  if (rb) rb->addForce({x, y, z}, ForceMode::Acceleration);
}

void Kup::KatiCisimOl() {
  if (col) col->setTrigger(false);
}

bool Kup::CocukKontrol() const { return ebeveyn && ebeveyn->childCount() == 0 && !ebeveyn->compareTag("Buz"); }

// With 10 cubes at the start, 7 left gives 70 > 70, false; 6 left gives 70 > 60, true.
bool Kup::CocukYuzdeKontrol() const {
  // 70 % in whole numbers: no rounding can make 7 of 10 count as fewer than 7.
  return ebeveyn && cocuksayisi * 7 > static_cast<int>(ebeveyn->childCount()) * 10 && !ebeveyn->compareTag("Buz");
}

void Kup::onCollisionEnter(const engine::Collision& c) {
  if (!yereDusunceDagilsin || !c.other || !c.other->compareTag("Zemin")) return;
  auto& random = world().random();
  const float x = random.U(0, 360);
  const float y = random.U(0, 360);
  const float z = random.U(0, 360);
  gameObject().setEulerAngles({x, y, z});
}

}  // namespace game
