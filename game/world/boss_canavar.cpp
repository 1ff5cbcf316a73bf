#include "game/world/boss_canavar.h"

#include <array>
#include <utility>

#include <fmt/format.h>

#include "engine/anim/animator.h"
#include "engine/audio/scene/audio_source_component.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/physics/scene/physics_components.h"
#include "game/common/game_services.h"
#include "game/common/sef_adi.h"
#include "game/control/bolumler_yonetimi.h"
#include "game/control/kamera_takip.h"
#include "game/control/zemin_blok.h"
#include "game/player/oyuncu.h"
#include "game/services/ses_yonetimi.h"
#include "game/ui/ui_yonetimi.h"

namespace game {

using engine::anim::Animator;
using engine::physics::BoxCollider;
using engine::physics::Rigidbody;

namespace {

// Pace by how far the chef is ahead: the first band whose gap he exceeds.
constexpr std::array<std::pair<float, float>, 7> kHizBantlari{{
    {90, 1.0f},
    {70, 0.9f},
    {60, 0.8f},
    {50, 0.7f},
    {40, 0.6f},
    {30, 0.5f},
    {20, 0.4f},
}};
constexpr float kYakinHiz = 0.35f;  // the pace once it is close enough to attack
constexpr float kVurulmaGeri = 20;  // a hit throws it back this far
constexpr float kDevamGeri = 30;    // a continue puts it this far back
constexpr float kOlumYavas = 0.3f;  // time scale while it dies
constexpr float kOlumSuresi = 1;    // game seconds of dying before the level is won
constexpr int kOlumPuani = 500;
constexpr int kEzmeOnu = 3;  // a blow smashes the floor from this many blocks ahead

}  // namespace

void BossCanavar::kaydet(engine::TypeRegistry& types) {
  types.add<BossCanavar>("BossCanavar")
      .field("ilkBeklemeSuresi", &BossCanavar::ilkBeklemeSuresi)
      .field("ataksuresi", &BossCanavar::ataksuresi)
      .field("vurulmaSuresi", &BossCanavar::vurulmaSuresi)
      .field("canavarAdi", &BossCanavar::canavarAdi)
      .field("canAdedi", &BossCanavar::canAdedi)
      .field("beklemeAnimasyonu", &BossCanavar::beklemeAnimasyonu)
      .field("yurumeAnimasyonu", &BossCanavar::yurumeAnimasyonu)
      .field("atakAnimasyonlari", &BossCanavar::atakAnimasyonlari)
      .field("vurulmaAnimasyonu", &BossCanavar::vurulmaAnimasyonu)
      .field("olmeAnimasyonu", &BossCanavar::olmeAnimasyonu)
      .field("ilkses", &BossCanavar::ilkses)
      .field("bagirmaSesleri", &BossCanavar::bagirmaSesleri)
      .field("atakSesi", &BossCanavar::atakSesi)
      .field("olumSesi", &BossCanavar::olumSesi)
      .field("yurumeHizi", &BossCanavar::yurumeHizi)
      .method<&BossCanavar::CanavarShowBasladi>("CanavarShowBasladi")
      .method<&BossCanavar::ShowBitti>("ShowBitti")
      .method<&BossCanavar::BlokKir>("BlokKir")
      .method<&BossCanavar::AtakBitti>("AtakBitti")
      .method<&BossCanavar::CanavarDevam>("CanavarDevam")
      .method<&BossCanavar::CanavarBicakIleOlsun>("CanavarBicakIleOlsun")
      .method<&BossCanavar::VurulmaBitti>("VurulmaBitti")
      .method<&BossCanavar::OlumBitti>("OlumBitti");
}

float BossCanavar::hizCarpani(float fark) {
  for (const auto& [esik, carpan] : kHizBantlari) {
    if (fark > esik) return carpan;
  }
  return 0;
}

void BossCanavar::awake() {
  engine::World& w = world();
  sessure = static_cast<float>(w.random().R(4, 8));
  bilesenleriBul();
  sesYonetimi = SesYonetimi::bul(w);
}

void BossCanavar::sesCal(const Klip& ses, float seviye) {
  if (sesYonetimi) sesYonetimi->SesCal(sesYonetimi->zombiSesKaynak.get(), ses, seviye);
}

void BossCanavar::bilesenleriBul() {
  engine::World& w = world();
  bolumlerYonetimi = w.findObjectOfType<BolumlerYonetimi>();
  sef = w.findObjectOfType<Oyuncu>();
  animator = gameObject().getComponent<Animator>();
  rb = gameObject().getComponent<Rigidbody>();
  coll = gameObject().getComponent<BoxCollider>();
}

void BossCanavar::tetikle(const std::string& ad) {
  if (animator && !ad.empty()) animator->setTrigger(ad);
}

// Triggers left over from a state that never used them would replay a walk or a blow later.
void BossCanavar::tetikleriSil() {
  if (!animator) return;
  for (const std::string* ad : {&beklemeAnimasyonu, &yurumeAnimasyonu, &vurulmaAnimasyonu}) animator->resetTrigger(*ad);
  for (const std::string& ad : atakAnimasyonlari) animator->resetTrigger(ad);
}

void BossCanavar::geriCekil(float mesafe) {
  gameObject().translate({-mesafe, 0, 0});
  if (rb) rb->teleport();
}

void BossCanavar::CanavarShowBasladi() {
  if (!enabled()) return;
  sesCal(ilkses, 1);
  showbitti = false;
  if (canavarAdi) canavarAdi->setActive(true);
  traceLog(world(), fmt::format("BossCanavar: the show begins, {} lives", canAdedi));
  invoke("ShowBitti", ilkBeklemeSuresi);
}

void BossCanavar::ShowBitti() {
  // A touch may end the show before its time: the show's own end must not come again later and
  // give back lives already lost, or wake a dying monster.
  cancelInvoke("ShowBitti");
  bilesenleriBul();
  engine::World& w = world();
  if (bolumlerYonetimi) bolumlerYonetimi->KameraVeIsikOyuncuyaOdaklansin();
  kalanCanAdedi = canAdedi;
  if (bolumlerYonetimi && bolumlerYonetimi->uiYonetimi) bolumlerYonetimi->uiYonetimi->SliderGuncelle(0);
  w.setTimeScale(1);
  if (canavarAdi) canavarAdi->setActive(false);
  atksure = 0;
  yuru = true;
  showbitti = true;
  sure1 = w.time().time;
  tetikle(yurumeAnimasyonu);
  traceLog(w, "BossCanavar: the show is over");
}

void BossCanavar::update() {
  if (!bolumlerYonetimi || bolumlerYonetimi->oyunBitti || !yuru) return;
  if (!sef) {
    // A chef replaced without word to us: find the new one.
    sef = world().findObjectOfType<Oyuncu>();
    if (!sef) return;
  }
  engine::World& w = world();
  const double simdi = w.time().time;
  const auto* kaynak = sesYonetimi ? sesYonetimi->zombiSesKaynak.get() : nullptr;
  if (simdi - sure1 > sessure && kaynak && !kaynak->isPlaying() && !bagirmaSesleri.empty()) {
    sessure = static_cast<float>(w.random().R(5, 10));
    sesCal(bagirmaSesleri[static_cast<size_t>(w.random().R(0, static_cast<int>(bagirmaSesleri.size())))], 0.7f);
    sure1 = simdi;
  }

  engine::GameObject& o = gameObject();
  const glm::vec3 ileri = o.rotation() * glm::vec3(1, 0, 0);  // the model faces +X
  const float fark = sef->gameObject().position().x - o.position().x;
  const float adim = yurumeHizi * time().deltaTime;
  if (const float carpan = hizCarpani(fark); carpan > 0) {
    o.translate(ileri * (adim * carpan));
    return;
  }
  // Close: it never walks back at a chef behind it, and strikes once the last blow is over.
  if (fark <= 1) return;
  o.translate(ileri * (adim * kYakinHiz));
  if (simdi - sure > atksure) {
    if (sesYonetimi) sesYonetimi->CiglikSesCal(sef->kadinOyuncu);
    if (!atakAnimasyonlari.empty())
      tetikle(atakAnimasyonlari[static_cast<size_t>(w.random().R(0, static_cast<int>(atakAnimasyonlari.size())))]);
    atksure = ataksuresi;
    sure = simdi;
  }
}

void BossCanavar::BlokKir() {
  if (!bolumlerYonetimi || bolumlerYonetimi->oyunBitti) return;
  sesCal(atakSesi, 1);
  bolumlerYonetimi->KameraSallan();
  bolumlerYonetimi->BlokYik(id + kEzmeOnu);
}

void BossCanavar::CanavarBicakIleOlsun() {
  // The dying monster takes no more hits: a second death would win the level twice.
  if (olu_) return;
  engine::GameObject& o = gameObject();
  if (bolumlerYonetimi) {
    bolumlerYonetimi->ZombiKesilmeSesCal();
    bolumlerYonetimi->KanDogur(o.position(), o.rotation());
  }
  kalanCanAdedi -= 1;
  const float kayip = canAdedi > 0 ? 1.0f - static_cast<float>(kalanCanAdedi) / static_cast<float>(canAdedi) : 1.0f;
  if (bolumlerYonetimi) bolumlerYonetimi->CanBariGuncelle(kayip);
  traceLog(world(), fmt::format("BossCanavar: hit, {} lives left", kalanCanAdedi));

  if (kalanCanAdedi > 0) {
    geriCekil(kVurulmaGeri);
    tetikle(vurulmaAnimasyonu);
    invoke("VurulmaBitti", vurulmaSuresi);
    return;
  }
  olu_ = true;
  yuru = false;
  cancelInvoke("VurulmaBitti");
  if (bolumlerYonetimi && bolumlerYonetimi->kamera) bolumlerYonetimi->kamera->takip = false;
  world().setTimeScale(kOlumYavas);
  tetikleriSil();
  tetikle(olmeAnimasyonu);
  sesCal(olumSesi, 1);
  if (rb) rb->setKinematic(true);
  invoke("OlumBitti", kOlumSuresi);
}

void BossCanavar::VurulmaBitti() { tetikle(yurumeAnimasyonu); }

void BossCanavar::OlumBitti() {
  world().setTimeScale(1);
  // A chef who fell or was caught while it died has lost already: no win over his lose panel.
  if (!sef || (bolumlerYonetimi && bolumlerYonetimi->oyunBitti)) return;
  sef->OyuncuOyunuTamamladi(kOlumPuani);
}

void BossCanavar::CanavarDevam() {
  if (olu_) return;
  geriCekil(kDevamGeri);
  yuru = true;
  tetikleriSil();
  tetikle(yurumeAnimasyonu);
  if (rb) rb->setKinematic(false);
}

void BossCanavar::onCollisionEnter(const engine::Collision& c) {
  if (!bolumlerYonetimi || bolumlerYonetimi->oyunBitti || !c.other) return;
  if (c.other->name() == kSefAdi) {
    if (olu_) return;  // a falling corpse catches nobody
    yuru = false;
    tetikleriSil();
    tetikle(beklemeAnimasyonu);
    if (rb) rb->setKinematic(true);
    if (auto* yakalanan = c.other->getComponent<Oyuncu>()) yakalanan->OyuncuYakalandi();
    return;
  }
  if (const auto* blok = c.other->getComponentInParent<ZeminBlok>()) id = blok->id;
}

}  // namespace game
