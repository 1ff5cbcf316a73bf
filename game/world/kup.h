#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class TypeRegistry;
namespace physics {
class Rigidbody;
class BoxCollider;
}  // namespace physics
}  // namespace engine

namespace game {

// One cube of a box, a woman figure or an ice block. Cut, it leaves its group and flies; exploded,
// it flies but stays in its group. Either way it turns solid after a moment and is gone in 3 s.
class Kup : public engine::Component {
 public:
  bool ortaNokta = false;  // the middle cube of an ice block
  bool yereDusunceDagilsin = true;
  glm::vec3 dagilmaGucu{0, 800, -1200};
  bool temasYapildi = false;
  engine::Ref<engine::GameObject> ebeveyn;
  int cocuksayisi = 0;
  engine::Ref<engine::physics::Rigidbody> rb;
  engine::Ref<engine::physics::BoxCollider> col;
  bool gorunuyor = false;

  void awake() override;
  void onCollisionEnter(const engine::Collision& c) override;
  void onBecameVisible() override { gorunuyor = true; }
  void onBecameInvisible() override { gorunuyor = false; }

  void YokEt();
  void Patlat();
  void KatiCisimOl();
  // The group is empty (and is not plain ice).
  bool CocukKontrol() const;
  // The group has lost more than 30 % of its cubes (and is not plain ice).
  bool CocukYuzdeKontrol() const;

  static void kaydet(engine::TypeRegistry& types);

 private:
  bool kopar();  // the part cutting and exploding share; false when already done
};

}  // namespace game
