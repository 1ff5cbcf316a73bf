// The chef's set-up, return to the start, capture and continue.
#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.h"
#include "engine/physics/scene/physics_components.h"
#include "engine/render/scene/render_scene.h"
#include "game/control/bolumler_yonetimi.h"
#include "game/control/zemin_blok.h"
#include "game/player/oyuncu.h"
#include "game/world/boss_canavar.h"

namespace game {

using engine::physics::PhysicsSystem;
using engine::physics::Rigidbody;

// Fills in what the other steps rely on; until kurulu_ is set, the fixed, normal and late updates
// do nothing.
void Oyuncu::OyuncuIlkAyarlar() {
  engine::GameObject& o = gameObject();
  rb = o.getComponent<Rigidbody>();
  glm::vec3 mn, mx;
  // Half the height serves for both axes: a chef 3 high gets 1.5 for each. Without bounds the old
  // values stay.
  if (engine::render::RenderScene::bounds(o, mn, mx)) oyuncuyarisiY = oyuncuyarisiX = 0.5f * (mx.y - mn.y);
  baslangicpoz = o.position();
  basZ = baslangicpoz.z;
  DurumDegistir(OyuncuDurumlari::Dusuyor);
  // With no ground height on record AtlamaKontrol cannot count a fall as a death; it takes a new
  // one from aktifzemin once that is set.
  aktifzeminY.reset();
  ebeveyn = o.parent();
  kurulu_ = true;
}

// Undoes what a pit or a finish did to him, namely the parent and the kinematic body. aktifzemin
// is kept, because KaldiginYerdenDevamEt looks up his last block from it after this call.
void Oyuncu::OyuncuBaslangicAyarlarinaDonsun() {
  zaman = 0;
  aktifzeminY.reset();
  engine::GameObject& o = gameObject();
  o.setParent(ebeveyn.get(), true);
  o.setPosition(baslangicpoz);
  o.setRotation(glm::quat(1, 0, 0, 0));
  if (rb) {
    rb->setKinematic(false);
    rb->setUseGravity(true);
    rb->teleport();
    rb->setVelocity(glm::vec3(0));
    rb->setAngularVelocity(glm::vec3(0));
  }
  // If he was in mid-flip, this also ends the slow lesson.
  DurumDegistir(OyuncuDurumlari::Dusuyor);
}

void Oyuncu::OyuncuYakalandi() {
  MenteseAyir();
  BicagiAyir();
  if (!bolumlerYonetimi) return;
  bolumlerYonetimi->OyuncuYakalandi();
  if (bolumlerYonetimi->bolumturu == BolumTurleri::Normal) ZombilerDonsun();
}

void Oyuncu::KaldiginYerdenDevamEt() {
  OyuncuBaslangicAyarlarinaDonsun();
  if (!bolumlerYonetimi) return;
  const ZeminBlok* blok = aktifzemin ? aktifzemin->getComponentInParent<ZeminBlok>() : nullptr;
  // The id is -1 when his last ground is gone or belongs to no block.
  const glm::vec3 p = bolumlerYonetimi->DogulacakPoz(blok ? blok->id : -1);
  const float k = bolumlerYonetimi->DogulacakZeminKalinligi();
  if (bolumlerYonetimi->bolumturu == BolumTurleri::Normal) {
    ZombileriGeriCek();
  } else if (bolumlerYonetimi->bolumturu == BolumTurleri::Boss && bolumlerYonetimi->canavar) {
    bolumlerYonetimi->canavar->CanavarDevam();
  }
  // For a block at x 10 with its top at 2 and a half size of 1.5, he is put at 11.5, 3.5, on his
  // starting Z.
  gameObject().setPosition({p.x + oyuncuyarisiX, ayakUstu(p, k) + oyuncuyarisiY, baslangicpoz.z});
  if (rb) rb->teleport();
  bolumlerYonetimi->KameraDuzelt();
}

// The top of the block placed at `blok` with height `kalinlik`: the first ground a ray finds
// coming down over it, wherever the block's own origin lies; its lowest possible top without one.
float Oyuncu::ayakUstu(glm::vec3 blok, float kalinlik) const {
  // The ray overshoots both ends by 0.01: for a block at 0 with height 4 it runs from 4.01 down to
  // -0.01, so a top level with either end is still met.
  const float bas = blok.y + kalinlik + 0.01f;
  if (auto* fizik = fizik_) {
    const glm::vec3 x{blok.x + oyuncuyarisiX, bas, baslangicpoz.z};
    if (const auto hit = fizik->raycast(x, {0, -1, 0}, kalinlik + 0.02f, katmanMaskesi)) return hit->point.y;
  }
  return blok.y + kalinlik;
}

void Oyuncu::ZombilerDonsun() {
  if (bolumlerYonetimi) bolumlerYonetimi->ZombilerDonsun();
}

void Oyuncu::ZombileriGeriCek() {
  if (bolumlerYonetimi) bolumlerYonetimi->ZombileriGeriCek();
}

}  // namespace game
