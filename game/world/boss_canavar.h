#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/common/ses.h"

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
class SesYonetimi;

// The monster of a boss level. Its entrance show frames it, roaring, until the show's time is up
// or the player first touches; then it walks after the chef, faster the further behind it is,
// roars now and then and, once close, attacks with blows that smash the floor ahead of it. Each
// flip that cuts it costs it a life; the last one kills it in slow motion and wins the level.
// Touching the chef catches him, knife or not.
class BossCanavar : public engine::Component {
 public:
  // Configuration, set by the template.
  float ilkBeklemeSuresi = 3;                  // length of the show, seconds
  float ataksuresi = 2;                        // least time between two attacks, seconds
  float vurulmaSuresi = 0.2f;                  // after a hit, seconds until it walks on in its walk
  engine::Ref<engine::GameObject> canavarAdi;  // its name caption, shown during the show
  int canAdedi = 2;                            // lives; the level controller sets them when it places the monster
  std::string beklemeAnimasyonu = "Bekle";
  std::string yurumeAnimasyonu = "Yürü";
  std::vector<std::string> atakAnimasyonlari;
  std::string vurulmaAnimasyonu = "Vuruldu";
  std::string olmeAnimasyonu = "Öl";
  Klip ilkses;                       // the roar of the show
  std::vector<Klip> bagirmaSesleri;  // roars while it walks
  Klip atakSesi;                     // the smash of a blow on the floor
  Klip olumSesi;                     // its dying groan
  float yurumeHizi = 45;             // units per second at full pace

  // State.
  int kalanCanAdedi = 0;
  bool yuru = false;
  bool showbitti = false;
  int id = 0;         // the last floor block it touched
  double sure = 0;    // game time of the last attack
  float atksure = 0;  // wait between attacks: none before the first
  float sessure = 4;  // wait before the next roar
  double sure1 = 0;   // game time of the last roar, or of the end of the show

  engine::Ref<BolumlerYonetimi> bolumlerYonetimi;
  engine::Ref<SesYonetimi> sesYonetimi;  // its sounds go on the zombies' source
  engine::Ref<Oyuncu> sef;
  engine::Ref<engine::anim::Animator> animator;
  engine::Ref<engine::physics::Rigidbody> rb;
  engine::Ref<engine::physics::BoxCollider> coll;

  void awake() override;
  void update() override;
  void onCollisionEnter(const engine::Collision& c) override;

  void CanavarShowBasladi();
  void ShowBitti();
  void BlokKir();
  void AtakBitti() {}
  void CanavarDevam();
  void CanavarBicakIleOlsun();
  // Scheduled: the walk again after a hit, and the win once the dying is over.
  void VurulmaBitti();
  void OlumBitti();

  // The pace factor for a chef `fark` units ahead; 0 where it stops banding (20 or less).
  static float hizCarpani(float fark);

  static void kaydet(engine::TypeRegistry& types);

 private:
  void bilesenleriBul();
  void tetikle(const std::string& ad);
  void tetikleriSil();
  void geriCekil(float mesafe);

  void sesCal(const Klip& ses, float seviye);

  bool olu_ = false;  // the last life is gone: no more hits, no capture
};

}  // namespace game
