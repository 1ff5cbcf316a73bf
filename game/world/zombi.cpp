#include "game/world/zombi.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/physics/scene/physics_components.h"
#include "engine/physics/scene/physics_system.h"
#include "game/common/game_services.h"
#include "game/common/sef_adi.h"
#include "game/control/bolumler_yonetimi.h"
#include "game/player/oyuncu.h"
#include "game/world/buz_kup.h"
#include "game/world/olum.h"

namespace game {

using engine::anim::Animator;
using engine::physics::BoxCollider;
using engine::physics::PhysicsSystem;
using engine::physics::Rigidbody;

namespace {

constexpr float kUyanmaMesafesi = 10;  // the chef this far past a live zombie sets it free
constexpr float kDusmeSiniri = -100;   // a zombie that fell this low is gone
constexpr float kOlumSuresi = 5;       // seconds a dead zombie stays

// Pace by how far the chef is ahead: the first band whose gap he exceeds.
constexpr std::array<std::pair<float, float>, 9> kHizBantlari{{
    {90, 1.0f},
    {70, 0.9f},
    {60, 0.8f},
    {50, 0.7f},
    {40, 0.6f},
    {30, 0.5f},
    {20, 0.4f},
    {10, 0.3f},
    {5, 0.2f},
}};
constexpr float kEnYavas = 0.1f;  // close behind, level with or ahead of the chef

}  // namespace

void Zombi::kaydet(engine::TypeRegistry& types) {
  types.add<Zombi>("Zombi")
      .field("puanDegeri", &Zombi::puanDegeri)
      .field("minBuyukluk", &Zombi::minBuyukluk)
      .field("maxBuyukluk", &Zombi::maxBuyukluk)
      .field("yurumeAnimasyonu", &Zombi::yurumeAnimasyonu)
      .field("direkOlmeAnimasyonu", &Zombi::direkOlmeAnimasyonu)
      .field("bicaklaOlmeAnimasyonu", &Zombi::bicaklaOlmeAnimasyonu)
      .field("atakAnimasyonlari", &Zombi::atakAnimasyonlari)
      .field("yurumeHizi", &Zombi::yurumeHizi)
      .method<&Zombi::OyuncuDegisti>("OyuncuDegisti")
      .method<&Zombi::ZombiMinumumBuyuklugundeGelsin>("ZombiMinumumBuyuklugundeGelsin")
      .method<&Zombi::ZombiCanlansin>("ZombiCanlansin")
      .method<&Zombi::ZombiOlsun>("ZombiOlsun")
      .method<&Zombi::ZombiBicakIleOlsun>("ZombiBicakIleOlsun");
}

float Zombi::hizCarpani(float fark) {
  for (const auto& [esik, carpan] : kHizBantlari) {
    if (fark > esik) return carpan;
  }
  return kEnYavas;
}

void Zombi::awake() {
  bolumlerYonetimi = BolumlerYonetimi::bul(world());
  OyuncuDegisti();
  // The animator may sit on a pivot below the root, which turns the model to face its walk.
  zombiAnimator = gameObject().getComponentInChildren<Animator>(true);
  rb = gameObject().getComponent<Rigidbody>();
  coll = gameObject().getComponent<BoxCollider>();
  gameObject().setLayer(kZombiKatmani);
  // Once per world: a change of the layer rules pairs every body again.
  if (auto* fizik = world().service<PhysicsSystem>();
      fizik && fizik->physics().layersCollide(kZombiKatmani, kOlumKatmani))
    fizik->physics().setLayerCollision(kZombiKatmani, kOlumKatmani, false);
  // Every awake comes before any onEnable, so the body joins the physics world already like this:
  // floating in the ice, touching nothing, never turning over once it walks.
  if (rb) {
    rb->useGravity = false;
    rb->freezeRotation = glm::vec3(1);
    rb->setUseGravity(false);
  }
  if (coll) coll->setEnabled(false);
  if (bolumlerYonetimi) bolumlerYonetimi->ZombiEkle(*this);
}

void Zombi::onDestroy() {
  if (bolumlerYonetimi) bolumlerYonetimi->ZombiCikar(*this);
}

void Zombi::OyuncuDegisti() { sef = world().findObjectOfType<Oyuncu>(); }

void Zombi::ZombiMinumumBuyuklugundeGelsin() {
  gameObject().setLocalScale(glm::vec3(static_cast<float>(minBuyukluk / 3)));
}

void Zombi::ZombiCanlansin() { zombiCanli = true; }

bool Zombi::olumeHazirlan() {
  if (olu_) return false;
  olu_ = true;
  zombiCanli = false;
  if (rb) rb->setKinematic(true);
  if (coll) world().destroy(*coll);
  world().destroy(gameObject(), kOlumSuresi);
  // A blow asked for in the last frames would otherwise play before the fall.
  if (zombiAnimator) {
    for (const int id : atakIdleri) zombiAnimator->resetTrigger(id);
  }
  return true;
}

void Zombi::ZombiOlsun() {
  if (!olumeHazirlan()) return;
  gameObject().setLocalScale(glm::vec3(static_cast<float>(world().random().R(minBuyukluk, maxBuyukluk))));
  if (zombiAnimator) zombiAnimator->setTrigger(direkOlmeAnimasyonu);
}

void Zombi::ZombiBicakIleOlsun() {
  if (!olumeHazirlan()) return;
  const engine::GameObject& o = gameObject();
  if (auto* b = bolumlerYonetimi.get()) {
    b->EkstraPuanVer(o.position(), glm::quat(1, 0, 0, 0), puanDegeri, 24);
    b->ZombiKesilmeSesCal();
    b->ZombiEmojiDogur(o.position(), zombino);
    b->KanDogur(o.position(), o.rotation());
  }
  if (zombiAnimator) zombiAnimator->setTrigger(bicaklaOlmeAnimasyonu);
}

void Zombi::ZombiDonsun(bool durum) {
  if (rb) {
    rb->setVelocity(glm::vec3(0));
    rb->setAngularVelocity(glm::vec3(0));
    rb->setKinematic(durum);
  }
  if (zombiAnimator) zombiAnimator->setEnabled(!durum);
}

void Zombi::uyan() {
  BolumlerYonetimi& b = *bolumlerYonetimi;
  engine::World& w = world();
  engine::GameObject& o = gameObject();
  auto* store = storeOf(w);
  // The first zombie to break out before the player has seen a flip teaches it: the game stands
  // still until he touches. Only where the chef's touch can end that lesson (normal levels), and
  // not again while it runs: its slow-motion flip takes no second touch and would freeze for good.
  if (store && !store->hasKey("Takla") && b.bolumturu == BolumTurleri::Normal && !b.taklagosterimibasladi) {
    b.TaklayiAtmayiGoster();
    w.setTimeScale(0);
  }

  zombiYurusun = true;
  if (rb) rb->setUseGravity(true);

  if (engine::GameObject* blok = o.parent()) {
    if (auto* buz = blok->getComponent<BuzKup>()) {
      if (buz->gostergeli) buz->GostergeGizle();
      buz->ZombiKupuParcalasin();
    }
  }
  if (b.eklenecekler) o.setParent(b.eklenecekler.get(), true);

  b.ZombiSesCikar();
  const double simdi = w.time().time;
  sessure = static_cast<float>(w.random().R(2, 3));
  sure = simdi;
  ksessure = static_cast<float>(w.random().R(2, 3));
  ksure = simdi;

  o.setLocalScale(glm::vec3(static_cast<float>(w.random().R(minBuyukluk, maxBuyukluk))));
  const glm::vec3 p = o.position();
  o.setPosition({p.x, p.y, sef->gameObject().position().z});
  o.setRotation(glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0)));  // forward (+Z) along +X
  if (rb) rb->teleport();
  // Only now: the shape takes its size from the scale when it joins the body.
  if (coll) coll->setEnabled(true);

  if (zombiAnimator) {
    zombiAnimator->setTrigger(yurumeAnimasyonu);
    atakIdleri.clear();
    for (const std::string& ad : atakAnimasyonlari) {
      const int id = zombiAnimator->parameterId(ad);
      if (id >= 0) atakIdleri.push_back(id);
    }
  }
}

void Zombi::yakindanSaldir(double simdi) {
  BolumlerYonetimi& b = *bolumlerYonetimi;
  if (sef->kadinOyuncu) {
    if (simdi - ksure > ksessure) {
      b.CiglikAt(true);
      ksure = simdi;
    }
  } else {
    b.CiglikAt(false);  // the sound side plays it only while no scream sounds
  }
  if (zombiAnimator && !atakIdleri.empty()) {
    const int secilen = world().random().R(0, static_cast<int>(atakIdleri.size()));
    zombiAnimator->setTrigger(atakIdleri[static_cast<size_t>(secilen)]);
  }
  if (simdi - sure > sessure) {
    b.ZombiSesCikar();
    sure = simdi;
  }
}

// A zombie goes where it walks and falls where the ground ends; nothing else gives it speed. A knife
// growing into it or the pieces of a broken knife bursting out of it would otherwise throw it far
// up and back (they must still touch it: a flip kills it by contact).
void Zombi::fixedUpdate() {
  if (!zombiYurusun || olu_ || !rb || rb->isKinematic) return;
  const glm::vec3 v = rb->velocity();
  if (v.x == 0 && v.y <= kZombiEnHizliYukselis) return;
  rb->setVelocity({0, std::min(v.y, kZombiEnHizliYukselis), v.z});
}

void Zombi::update() {
  if (!bolumlerYonetimi || bolumlerYonetimi->oyunBitti || !zombiCanli) return;
  if (!sef) {
    // A chef replaced without word to us: find the new one.
    OyuncuDegisti();
    if (!sef) return;
  }
  engine::GameObject& o = gameObject();
  const float sefX = sef->gameObject().position().x;
  if (!zombiYurusun) {
    if (sefX <= o.position().x + kUyanmaMesafesi) return;
    uyan();
  }

  if (o.position().y < kDusmeSiniri) world().destroy(o);

  const float fark = sefX - o.position().x;
  if (fark > 10 && fark <= 20) yakindanSaldir(world().time().time);
  o.translate(o.forward() * (yurumeHizi * hizCarpani(fark) * time().deltaTime));
}

void Zombi::onCollisionEnter(const engine::Collision& c) {
  if (!bolumlerYonetimi || bolumlerYonetimi->oyunBitti || !zombiCanli || !c.other) return;
  if (c.other->name() != kSefAdi) return;
  auto* yakalanan = c.other->getComponent<Oyuncu>();
  if (yakalanan && !yakalanan->aktifBicak) yakalanan->OyuncuYakalandi();
}

}  // namespace game
