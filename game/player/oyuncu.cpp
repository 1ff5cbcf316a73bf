// The chef's life cycle, state and movement: holding the plane, the ground test, the flip turn
// and the fall below the last platform.
#include "game/player/oyuncu.h"

#include <algorithm>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/scene/physics_components.h"
#include "game/common/game_services.h"
#include "game/control/bolumler_yonetimi.h"
#include "game/world/buz_kup.h"
#include "game/world/kup.h"

namespace game {

using engine::physics::BoxCollider;
using engine::physics::PhysicsSystem;

float carpismaUstu(const engine::GameObject& nesne) {
  const auto* kutu = nesne.getComponent<BoxCollider>();
  if (!kutu) return nesne.position().y;
  return nesne.transformPoint(kutu->center).y + 0.5f * std::abs(kutu->size.y * nesne.lossyScale().y);
}

float carpismaYuksekligi(const engine::GameObject& nesne) {
  const auto* kutu = nesne.getComponent<BoxCollider>();
  return kutu ? std::abs(kutu->size.y * nesne.lossyScale().y) : 0.0f;
}

void Oyuncu::kaydet(engine::TypeRegistry& types) {
  types.add<Oyuncu>("Oyuncu")
      .field("kadinOyuncu", &Oyuncu::kadinOyuncu)
      .field("oyuncuID", &Oyuncu::oyuncuID)
      .field("bicakPrefab", &Oyuncu::bicakPrefab)
      .field("kuvvetMiktari", &Oyuncu::kuvvetMiktari)
      .field("katmanMaskesi", &Oyuncu::katmanMaskesi)
      .field("ekstramesafealtust", &Oyuncu::ekstramesafealtust)
      .field("donmeHizi", &Oyuncu::donmeHizi);
}

void Oyuncu::awake() {
  bolumlerYonetimi = world().findObjectOfType<BolumlerYonetimi>();
  world().setTimeScale(1);
  fizik_ = world().service<PhysicsSystem>();
  // The chef never stands on or bumps into his own knife.
  if (fizik_) fizik_->physics().setLayerCollision(kSefKatmani, kBicakKatmani, false);
  // A chef placed by a scene sets himself up; the one the shop makes is set up again by it.
  OyuncuIlkAyarlar();
}

bool Oyuncu::oyunBitti() const { return bolumlerYonetimi && bolumlerYonetimi->oyunBitti; }

void Oyuncu::DurumDegistir(OyuncuDurumlari yeni) {
  if (yeni == durum) return;
  // However the slow lesson flip ends (landing, a broken or dropped knife, a reset), the lesson
  // ends with it: the game runs at full speed and takes touches again.
  if (durum == OyuncuDurumlari::TaklaAtiyor) TaklaGosteriminiBitir();
  if (auto* trace = traceOf(world())) trace->state(adi(durum), adi(yeni));
  durum = yeni;
}

void Oyuncu::TaklaGosteriminiBitir() {
  if (!taklagosterimibasladi) return;
  world().setTimeScale(1);
  taklagosterimibasladi = false;
  if (bolumlerYonetimi) bolumlerYonetimi->TaklaGosterimiBitti();
}

void Oyuncu::fixedUpdate() {
  if (oyunBitti() || !kurulu_) return;
  ZeminKontrol();
  TaklaKontrol();
}

void Oyuncu::update() {
  if (oyunBitti() || !kurulu_) return;
  engine::GameObject& o = gameObject();
  o.setLocalEulerAngles({0, 0, o.localEulerAngles().z});
  const glm::vec3 p = o.position();
  o.setPosition({p.x, p.y, basZ});
  KirilmaKontrol();
}

void Oyuncu::lateUpdate() {
  if (!oyunBitti() && kurulu_) AtlamaKontrol();
}

void Oyuncu::ZeminKontrol() {
  auto* fizik = fizik_;
  if (!fizik) return;
  const glm::vec3 merkez = gameObject().position();
  const float uzunluk = oyuncuyarisiY + ekstramesafealtust;
  // Ice cubes are triggers, seen only by a toppling chef, who shatters a block from above. Other
  // triggers (coins, cubes, effects) never hide the ground from this test.
  if (durum == OyuncuDurumlari::SagaYatiyor) {
    const auto buz = fizik->raycast(merkez, {0, -1, 0}, uzunluk, katmanMaskesi, true);
    if (buz && buz->object && buz->object->compareTag("Buz")) {
      zeminhit = buz;
      BuzaDus(*buz->object);
      return;
    }
  }
  zeminhit = fizik->raycast(merkez, {0, -1, 0}, uzunluk, katmanMaskesi);
  if (!zeminhit || !zeminhit->object) {
    zeminde = false;
    if (durum == OyuncuDurumlari::Zeminde || durum == OyuncuDurumlari::Dusuyor) DurumDegistir(OyuncuDurumlari::Dusuyor);
    return;
  }
  engine::GameObject& nesne = *zeminhit->object;
  if (nesne.compareTag("Zemin") || nesne.compareTag("SertCisim")) {
    zeminde = true;
    DurumDegistir(OyuncuDurumlari::Zeminde);
    if (nesne.compareTag("Zemin")) {
      sertcisim = false;
      aktifzemin = &nesne;
    } else {
      sertcisim = true;
      sertAktifCisim = &nesne;
    }
    MenteseAyir();
    BicagiAyir();
  }
}

void Oyuncu::BuzaDus(engine::GameObject& kupNesne) {
  const Kup* kup = kupNesne.getComponent<Kup>();
  if (!kup || !kup->ortaNokta || !kupNesne.parent()) return;
  engine::GameObject* blokNesne = kupNesne.parent()->parent();
  BuzKup* blok = blokNesne ? blokNesne->getComponent<BuzKup>() : nullptr;
  if (!blok || blok->hasarli) return;
  blok->Patlat();
  if (!bolumlerYonetimi || bolumlerYonetimi->bolumturu != BolumTurleri::Normal) return;
  const glm::vec3 yer = blokNesne->position();
  bolumlerYonetimi->ZombiEmojiDogur(yer, blok->rastgelezombi);
  bolumlerYonetimi->EkstraPuanVer(yer - glm::vec3(15, 0, 0), blokNesne->rotation(), blok->puanDegeri, 36);
}

void Oyuncu::TaklaKontrol() {
  if (durum != OyuncuDurumlari::TaklaAtiyor) return;
  engine::GameObject& o = gameObject();
  const glm::quat donus = glm::angleAxis(glm::radians(donmeHizi * time().fixedDeltaTime), glm::vec3(0, 0, 1));
  o.setRotation(donus * o.rotation());
  const float z = isaretliAci(o.localEulerAngles().z);
  if (z > 0 && z < 80 && rb) rb->setUseGravity(true);
}

void Oyuncu::AtlamaKontrol() {
  if (aktifzemin) aktifzeminY = aktifzemin->position().y;
  if (!aktifzeminY) return;
  // A pit's ball carries him up out of it: that is no fall.
  if (topNesne && gameObject().parent() == topNesne.get()) {
    zaman = 0;
    return;
  }
  const float simdi = static_cast<float>(time().time);
  if (durum == OyuncuDurumlari::Dusuyor && gameObject().position().y < *aktifzeminY) {
    if (zaman == 0) {
      zaman = simdi;
    } else if (simdi - zaman > 0.7f && bolumlerYonetimi) {
      bolumlerYonetimi->OyuncuOldu(kadinOyuncu);
    }
    return;
  }
  zaman = 0;
}

void Oyuncu::Yavasla() {
  if (rb) rb->setVelocity(rb->velocity() * 0.98f);
}

float Oyuncu::zeminUstu() const {
  if (sertcisim && sertAktifCisim) return carpismaUstu(*sertAktifCisim);
  if (aktifzemin) return carpismaUstu(*aktifzemin);
  return gameObject().position().y - oyuncuyarisiY;
}

std::optional<float> Oyuncu::YerdenYukseklik() const {
  auto* fizik = fizik_;
  const auto* kutu = gameObject().getComponent<BoxCollider>();
  if (!fizik || !kutu) return std::nullopt;
  const engine::GameObject& o = gameObject();
  float enAlt = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 yon{i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f};
    enAlt = std::min(enAlt, o.transformPoint(kutu->center + yon * kutu->size).y);
  }
  constexpr float kAramaBoyu = 100;
  const auto zemin = fizik->raycast(o.position(), {0, -1, 0}, kAramaBoyu, katmanMaskesi);
  if (!zemin) return std::nullopt;
  return enAlt - zemin->point.y;
}

}  // namespace game
