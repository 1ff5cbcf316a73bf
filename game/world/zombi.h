#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class TypeRegistry;
namespace anim {
class Animator;
}
namespace physics {
class Rigidbody;
class BoxCollider;
}  // namespace physics
}  // namespace engine

namespace game {

class BolumlerYonetimi;
class Oyuncu;

// The physics layer of zombies. Traps do not kill zombies, and a moving death zone (rising spikes,
// a falling press) would otherwise fling a walking zombie into the sky or press it through the
// floor: zombies and death zones pass through each other.
inline constexpr int kZombiKatmani = 10;

// The fastest a walking zombie rises by physics: enough to ride an elevator or be lifted onto a
// ledge, never a throw.
inline constexpr float kZombiEnHizliYukselis = 3;

// A zombie frozen in an ice block. A cut into its block brings it to life; once the chef is more
// than 10 units past it, it bursts out and chases him, faster the further behind it is. It catches
// a chef who holds no knife; a flip kills it, and so does shattering its block from above.
class Zombi : public engine::Component {
 public:
  bool zombiYurusun = false;  // woken and walking
  bool zombiCanli = false;    // alive: its block has been cut and it has not died
  int puanDegeri = 10;
  int minBuyukluk = 6, maxBuyukluk = 9;  // full size: a whole number in [min, max)
  std::string yurumeAnimasyonu = "Yürü";
  std::string direkOlmeAnimasyonu = "Öl";
  std::string bicaklaOlmeAnimasyonu = "Bıçakla Öl";
  std::vector<std::string> atakAnimasyonlari;
  int zombino = 0;  // index of its template in its block's list
  float yurumeHizi = 45;

  engine::Ref<engine::physics::Rigidbody> rb;
  engine::Ref<engine::physics::BoxCollider> coll;
  engine::Ref<engine::anim::Animator> zombiAnimator;
  engine::Ref<BolumlerYonetimi> bolumlerYonetimi;
  engine::Ref<Oyuncu> sef;
  double sure = 0;  // game time of the last zombie sound
  float sessure = 2;
  double ksure = 0;  // game time of the last scream asked for a female chef
  float ksessure = 2;

  void awake() override;
  void fixedUpdate() override;
  void update() override;
  void onCollisionEnter(const engine::Collision& c) override;
  void onDestroy() override;

  void OyuncuDegisti();
  void ZombiMinumumBuyuklugundeGelsin();
  void ZombiCanlansin();
  void ZombiOlsun();
  void ZombiBicakIleOlsun();
  void ZombiDonsun(bool durum);

  // The pace factor for a chef `fark` units ahead of the zombie.
  static float hizCarpani(float fark);

  static void kaydet(engine::TypeRegistry& types);

 private:
  void uyan();
  void yakindanSaldir(double simdi);
  bool olumeHazirlan();  // false when it had died already

  std::vector<int> atakIdleri;  // the attack triggers, looked up once at wake-up
  bool olu_ = false;            // died once; a second death changes nothing
};

}  // namespace game
