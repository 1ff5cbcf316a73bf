// The level controller during play: progress, camera pull-backs, the floor and camera relays and
// the sweeps over the walking zombies.
#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics/scene/physics_components.h"
#include "game/control/bolumler_yonetimi.h"
#include "game/control/kamera_takip.h"
#include "game/control/zemin_yonetimi.h"
#include "game/player/oyuncu.h"
#include "game/ui/ui_yonetimi.h"
#include "game/world/zombi.h"

namespace game {

void BolumlerYonetimi::fixedUpdate() {
  // Progress is measured only while the attempt runs, and a boss level has no course to measure.
  if (oyunBitti || bolumturu == BolumTurleri::Boss || !oyuncu) return;
  dist = oyuncu->gameObject().position().x - oyuncu->baslangicpoz.x;
  // The test on mesafe avoids a division by zero. With a course of 120, a chef 30 along x from the
  // start gives 0.25.
  if (uiYonetimi && mesafe > 0) uiYonetimi->SliderGuncelle(dist / mesafe);
  // On a course of 120 this fires once the chef is past 115, and the flag keeps later steps from
  // pulling the camera back again.
  if (mesafe - dist < 5 && !bitiskameragerialindi) {
    bitiskameragerialindi = true;
    if (kamera) kamera->KamerayiGeriAl(bitisKameraGeri);
  }
  // More of the course shows while a zombie chases.
  const bool kovalayanVar =
      std::any_of(zombiler.begin(), zombiler.end(), [](const Zombi* z) { return z->zombiYurusun && z->zombiCanli; });
  // The flag makes the pull-back happen only on a change. KamerayiGeriAl accumulates, so calling
  // it on every step would send the camera ever further away.
  if (kovalayanVar && !zombikameragerialindi) {
    zombikameragerialindi = true;
    if (kamera) kamera->KamerayiGeriAl(zombiKameraGeri);
  } else if (!kovalayanVar && zombikameragerialindi) {
    zombikameragerialindi = false;
    // The negated vector undoes exactly the earlier pull-back.
    if (kamera) kamera->KamerayiGeriAl(-zombiKameraGeri);
  }
}

void BolumlerYonetimi::ZombiEkle(Zombi& zombi) {
  // A zombie listed twice would be moved back twice by ZombileriGeriCek, 40 units instead of 20.
  if (std::find(zombiler.begin(), zombiler.end(), &zombi) == zombiler.end()) zombiler.push_back(&zombi);
}

// The list holds plain pointers that fixedUpdate follows on each step, so a zombie has to be taken
// out before it is destroyed. Removing one that is not listed does nothing.
void BolumlerYonetimi::ZombiCikar(Zombi& zombi) { std::erase(zombiler, &zombi); }

void BolumlerYonetimi::ZombilerDonsun() {
  for (Zombi* z : zombiler) {
    if (z->zombiYurusun) z->ZombiDonsun(true);
  }
}

void BolumlerYonetimi::ZombileriGeriCek() {
  for (Zombi* z : zombiler) {
    if (!z->zombiYurusun) continue;
    // The object moves first and its body is teleported after, then the zombie is released from
    // its freeze.
    z->gameObject().translate({-20, 0, 0});
    if (z->rb) z->rb->teleport();
    z->ZombiDonsun(false);
  }
}

void BolumlerYonetimi::KameraSallan() {
  if (kamera) kamera->Sallan();
}

void BolumlerYonetimi::BlokYik(int id) {
  if (!zeminYonetimi) return;
  // Boss levels bring their blocks down through a separate method of the floor manager.
  if (bolumturu == BolumTurleri::Boss) {
    zeminYonetimi->CanavarBlokYik(id);
  } else {
    zeminYonetimi->BlokYik(id);
  }
}

glm::vec3 BolumlerYonetimi::DogulacakPoz(int id) {
  // Without a floor manager the result is the origin, which a caller cannot tell from a real
  // position.
  return zeminYonetimi ? zeminYonetimi->DogulacakPoz(id) : glm::vec3(0);
}

float BolumlerYonetimi::DogulacakZeminKalinligi() const {
  return zeminYonetimi ? zeminYonetimi->dogulacakZeminKalinligi : 0.0f;
}

engine::GameObject* BolumlerYonetimi::ZeminTransform(int id) const {
  // The negative test must precede the cast below, since -1 as size_t would become a huge index.
  if (!zeminYonetimi || id < 0) return nullptr;
  const auto& cocuklar = zeminYonetimi->gameObject().children();
  return static_cast<size_t>(id) < cocuklar.size() ? cocuklar[static_cast<size_t>(id)] : nullptr;
}

}  // namespace game
