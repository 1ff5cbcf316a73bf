#include "game/player/oyuncu.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.h"
#include "engine/core/euler.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/scene/physics_components.h"
#include "engine/render/scene/render_scene.h"
#include "engine/scene/resources.h"
#include "engine/time/stored_time.h"
#include "game/common/game_services.h"
#include "game/control/bolumler_yonetimi.h"
#include "game/control/zemin_blok.h"
#include "game/player/bicak.h"
#include "game/world/bitis_puan.h"
#include "game/world/boss_canavar.h"
#include "game/world/buz_kup.h"
#include "game/world/cukur.h"
#include "game/world/hatun.h"
#include "game/world/kup.h"
#include "game/world/para.h"
#include "game/world/zombi.h"

namespace game {

using engine::physics::BoxCollider;
using engine::physics::ForceMode;
using engine::physics::PhysicsSystem;
using engine::physics::Rigidbody;

namespace {

// Euler angles read back in [0, 360); the flip and tilt tests want (-180, 180].
float isaretliAci(float derece) { return derece > 180 ? derece - 360 : derece; }

}  // namespace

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
  // The chef never stands on or bumps into his own knife.
  if (auto* fizik = world().service<PhysicsSystem>())
    fizik->physics().setLayerCollision(kSefKatmani, kBicakKatmani, false);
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

// ---------------------------------------------------------------------------------------------
// Per step and per frame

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
  // The break deadline runs on the clock the player cannot turn back.
  if (dokunuluyor && aktifBicak) {
    if (auto* saat = clockOf(world()); saat && zamanlayici - saat->now() < engine::Ticks{0}) BicakParcalansin();
  }
}

void Oyuncu::lateUpdate() {
  if (!oyunBitti() && kurulu_) AtlamaKontrol();
}

void Oyuncu::ZeminKontrol() {
  auto* fizik = world().service<PhysicsSystem>();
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
  if (!aktifzemin) return;
  // A pit's ball carries him up out of it: that is no fall.
  if (topNesne && gameObject().parent() == topNesne.get()) {
    zaman = 0;
    return;
  }
  const float simdi = static_cast<float>(time().time);
  if (durum == OyuncuDurumlari::Dusuyor && gameObject().position().y < aktifzemin->position().y) {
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

// ---------------------------------------------------------------------------------------------
// Touch and knife growth

void Oyuncu::zamanlayiciYenile() {
  auto* saat = clockOf(world());
  const engine::DateTime simdi = saat ? saat->now() : engine::DateTime{};
  zamanlayici = ReadTimestamp(
      "BicakKirilmaZamanlayicisi",
      simdi + std::chrono::duration_cast<engine::Ticks>(std::chrono::duration<double>(bicakKirilmaSuresi)));
}

engine::DateTime Oyuncu::ReadTimestamp(std::string_view key, engine::DateTime defaultValue) const {
  const engine::Store* store = storeOf(world());
  if (!store) return defaultValue;
  // A local time comes back as its universal ticks, which is what the clock compares against.
  static const engine::FixedLocalZone utc{std::chrono::seconds{0}};
  return engine::readTime(*store, key, utc).value_or(defaultValue);
}

void Oyuncu::EkranaDokunuldu() {
  if (oyunBitti() || !bolumlerYonetimi) return;
  dokunuluyor = true;
  BolumlerYonetimi& b = *bolumlerYonetimi;
  const bool normal = b.bolumturu == BolumTurleri::Normal;
  if (!normal && b.bolumturu == BolumTurleri::Boss && b.canavar && !b.canavar->showbitti) b.canavar->ShowBitti();
  if (normal && b.taklagosterimibasladi) {
    if (taklagosterimibasladi) return;
    if (!aktifBicak) {
      b.YavasHareket();
      world().setTimeScale(1);
      taklagosterimibasladi = false;
      b.TaklaGosterimiBitti();
      return;
    }
    zamanlayiciYenile();
    b.YavasHareket();
    taklagosterimibasladi = true;
    world().setTimeScale(0.3f);
    taklaBaslat();
    return;
  }
  if (durum == OyuncuDurumlari::Zeminde) {
    OyuncuyuZemineGoreSifirla();
    BicakDogur();
  } else if (durum == OyuncuDurumlari::SagaYatiyor) {
    if (isaretliAci(gameObject().localEulerAngles().z) > -60) {
      if (normal) zamanlayiciYenile();
      taklaBaslat();
    }
  }
}

void Oyuncu::taklaBaslat() {
  DurumDegistir(OyuncuDurumlari::TaklaAtiyor);
  if (rb) {
    rb->setUseGravity(false);
    rb->setVelocity(glm::vec3(0));
    rb->setAngularVelocity(glm::vec3(0));
  }
  MenteseAyir();
  if (aktifBicak) {
    if (auto* bicak = aktifBicak->getComponent<Bicak>()) bicak->KuyrukGoster(true);
  }
  if (bolumlerYonetimi) bolumlerYonetimi->TaklaSesCal();
}

float Oyuncu::zeminUstu() const {
  if (sertcisim && sertAktifCisim) return carpismaUstu(*sertAktifCisim);
  if (aktifzemin) return carpismaUstu(*aktifzemin);
  return gameObject().position().y - oyuncuyarisiY;
}

void Oyuncu::OyuncuyuZemineGoreSifirla() {
  engine::GameObject& o = gameObject();
  const glm::vec3 p = o.position();
  o.setPosition({p.x, zeminUstu() + oyuncuyarisiY, p.z});
  o.setRotation(glm::quat(1, 0, 0, 0));
}

void Oyuncu::BicakDogur() {
  engine::Resources* kaynaklar = resourcesOf(world());
  if (!bicakPrefab || !kaynaklar) return;
  engine::GameObject& bicakNesne = kaynaklar->instantiate(world(), *bicakPrefab.target);
  Bicak* bicak = bicakNesne.getComponent<Bicak>();
  if (!bicak || !bicak->uzayanBolum) {
    world().destroyImmediate(bicakNesne);
    return;
  }
  aktifBicak = &bicakNesne;
  bicakUzayanBolum = bicak->uzayanBolum;
  bicakUcBolum = bicak->ucBolum;
  bicakKuyruk = bicak->kuyruk;
  bicakKirilmaSuresi = bicak->kirilmaSuresi;
  const auto* uzayan = bicakUzayanBolum->getComponent<BicakUzayanBolum>();
  bicakUzunlugu = uzayan ? static_cast<int>(uzayan->parcalar.size()) : 0;

  const glm::vec3 p = gameObject().position();
  bicakNesne.setPosition({p.x, p.y - oyuncuyarisiY, p.z});
  if (rb) {
    rb->setUseGravity(false);
    rb->setKinematic(true);
    rb->setVelocity(glm::vec3(0));
    rb->setAngularVelocity(glm::vec3(0));
  }
  for (engine::GameObject* parca : {bicakUzayanBolum.get(), bicakUcBolum.get()}) {
    if (auto* prb = parca ? parca->getComponent<Rigidbody>() : nullptr) {
      prb->setKinematic(true);
      prb->teleport();
    }
  }
  if (auto* trace = traceOf(world())) trace->knife("spawn");
  startRoutine(BicakUzat());
  zamanlayiciYenile();
}

engine::Routine Oyuncu::BicakUzat() {
  engine::Ref<engine::GameObject> uzayanNesne = bicakUzayanBolum;
  if (!uzayanNesne) co_return;
  BoxCollider* kutu = uzayanNesne->getComponent<BoxCollider>();
  const auto* uzayan = uzayanNesne->getComponent<BicakUzayanBolum>();
  if (!uzayan) co_return;
  int sayi = 0;
  const float adim = uzayan->ozelYukseklik != 0 ? uzayan->ozelYukseklik : uzayan->mesafe;
  float yukseklik = 0;
  if (bicakUcBolum) {
    glm::vec3 mn, mx;
    if (engine::render::RenderScene::bounds(*bicakUcBolum, mn, mx))
      yukseklik = (mx.y - mn.y) * 0.5f * bicakUcBolum->localScale().y;
  }
  const glm::vec3 bas = gameObject().position();
  for (;;) {
    // The knife may have been let go or broken meanwhile.
    if (sayi >= bicakUzunlugu || !dokunuluyor || bicakUzayanBolum.get() != uzayanNesne.get()) co_return;
    yukseklik += adim;
    if (auto& parca = uzayan->parcalar[static_cast<size_t>(sayi)]) parca->setActive(true);
    ++sayi;
    if (kutu) {
      kutu->setGeometry({kutu->center.x, yukseklik / 2, kutu->center.z}, {kutu->size.x, yukseklik, kutu->size.z});
    }
    if (bicakKuyruk) {
      bicakKuyruk->startWidth = yukseklik;
      const glm::vec3 lp = bicakKuyruk->gameObject().localPosition();
      bicakKuyruk->gameObject().setLocalPosition({lp.x, yukseklik / 2, lp.z});
    }
    DurumDegistir(OyuncuDurumlari::Bicakta);
    gameObject().setPosition({bas.x, bas.y + yukseklik - adim, bas.z});
    co_await engine::NextPhysicsStep{};
  }
}

void Oyuncu::ParmakCekildi() {
  if (oyunBitti()) return;
  dokunuluyor = false;
  if (durum != OyuncuDurumlari::Bicakta || !aktifBicak) return;
  DurumDegistir(OyuncuDurumlari::SagaYatiyor);
  aktifBicak->setParent(&gameObject(), true);
  for (engine::GameObject* parca : {bicakUzayanBolum.get(), bicakUcBolum.get()}) {
    if (!parca) continue;
    if (auto* bp = parca->getComponent<BicakParca>()) bp->sabitle = true;
    if (auto* prb = parca->getComponent<Rigidbody>()) prb->setKinematic(false);
  }
  if (rb) {
    rb->setUseGravity(true);
    rb->setKinematic(false);
  }
  if (auto* trace = traceOf(world())) trace->knife("release");
  MenteseEkle();
}

// ---------------------------------------------------------------------------------------------
// Hinge, letting go, breaking

void Oyuncu::MenteseEkle() {
  auto* fizik = world().service<PhysicsSystem>();
  if (!fizik || !rb || !aktifBicak) return;
  MenteseAyir();
  const glm::vec3 p = gameObject().position();
  rb->teleport();
  mentese_ = fizik->physics().addHinge(rb->body(), {p.x, zeminUstu(), p.z}, {0, 0, 1});
  kuvvetNoktasi = aktifBicak->position();
  // The push acts at the centre of mass: with the hinge at the knife's foot, any push there turns
  // the chef about the ground and forwards; a push at the foot itself would, without the mass in
  // the reckoning, spin him backwards about his own centre.
  rb->addForce(kuvvetMiktari, ForceMode::Acceleration);
}

void Oyuncu::MenteseAyir() {
  if (!mentese_) return;
  if (auto* fizik = world().service<PhysicsSystem>()) fizik->physics().removeHinge(mentese_);
  mentese_ = {};
}

void Oyuncu::BicagiAyir() {
  if (!aktifBicak) return;
  Bicak* bicak = aktifBicak->getComponent<Bicak>();
  if (bicak) bicak->KuyrukGoster(false);
  aktifBicak->setParent(gameObject().parent(), true);
  if (bicak) bicak->BicakKaybolsun(0);
  aktifBicak = nullptr;
  bicakUzayanBolum = nullptr;
  bicakUcBolum = nullptr;
  bicakKuyruk = nullptr;
  bicakUzunlugu = 0;
  if (rb) rb->setUseGravity(true);
  if (auto* trace = traceOf(world())) trace->knife("letgo");
  DurumDegistir(OyuncuDurumlari::Dusuyor);
}

void Oyuncu::BicakParcalansin() {
  if (!aktifBicak) return;
  engine::GameObject* kap = bolumlerYonetimi ? bolumlerYonetimi->eklenecekler.get() : nullptr;
  aktifBicak->setParent(kap, true);
  DurumDegistir(OyuncuDurumlari::Dusuyor);
  if (rb) {
    rb->setKinematic(false);
    rb->setUseGravity(true);
  }
  dokunuluyor = false;
  if (bicakUzayanBolum) {
    if (auto* kutu = bicakUzayanBolum->getComponent<BoxCollider>()) world().destroy(*kutu);
    if (auto* bp = bicakUzayanBolum->getComponent<BicakParca>()) bp->sabitle = false;
  }
  Bicak* bicak = aktifBicak->getComponent<Bicak>();
  if (bicak) bicak->BicakKirilsin();
  MenteseAyir();
  if (bicak) bicak->KuyrukGoster(false);
  aktifBicak = nullptr;
  bicakUzayanBolum = nullptr;
  bicakUcBolum = nullptr;
  bicakKuyruk = nullptr;
  bicakUzunlugu = 0;
  if (auto* trace = traceOf(world())) trace->knife("break");
}

// ---------------------------------------------------------------------------------------------
// Contacts

namespace {

bool zeminMi(const engine::GameObject& o) { return o.compareTag("Zemin") || o.compareTag("SertCisim"); }

int puanOf(const engine::GameObject& o) {
  const auto* puan = o.getComponentInParent<BitisPuan>();
  return puan ? puan->puan : 0;
}

}  // namespace

void Oyuncu::zeminTemasi(engine::GameObject& nesne) {
  if (durum == OyuncuDurumlari::TaklaAtiyor) {
    DurumDegistir(OyuncuDurumlari::Dusuyor);
    if (bolumlerYonetimi) {
      bolumlerYonetimi->KameraSallan();
      if (auto* blok = nesne.getComponentInParent<ZeminBlok>()) {
        const glm::vec3 bicakPoz = aktifBicak ? aktifBicak->position() : gameObject().position();
        const glm::vec3 nokta{bicakPoz.x, carpismaYuksekligi(nesne) + blok->gameObject().position().y + 0.8f,
                              bicakPoz.z};
        bolumlerYonetimi->SaplanmaDogur(nokta, glm::quat(1, 0, 0, 0));
        if (bolumlerYonetimi->bolumturu != BolumTurleri::Boss) bolumlerYonetimi->BlokYik(blok->id);
      }
    }
    MenteseAyir();
    BicagiAyir();
    return;
  }
  if (zeminde) return;
  MenteseAyir();
  BicagiAyir();
}

bool Oyuncu::geriBildirimZamani() const { return world().time().time - titresimzamani > 0.1f; }

void Oyuncu::kesmeTemasi(engine::GameObject& nesne) {
  if (!bolumlerYonetimi) return;
  BolumlerYonetimi& b = *bolumlerYonetimi;
  const bool normal = b.bolumturu == BolumTurleri::Normal;
  if (nesne.compareTag("Para")) {
    b.ParaSesCal();
    if (normal || b.bolumturu == BolumTurleri::Bonus) {
      if (geriBildirimZamani()) {
        b.PatlatmaIslemiYapiliyor();
        titresimzamani = world().time().time;
      }
      if (auto* para = nesne.getComponent<Para>()) {
        b.AltinEkle(para->puanDegeri);
        para->YokEt();
      }
    }
    return;
  }
  const bool kutu = nesne.compareTag("Kutu"), buz = nesne.compareTag("Buz"), hatun = nesne.compareTag("Hatun");
  if (!kutu && !buz && !hatun) return;
  Kup* kup = nesne.getComponent<Kup>();
  if (!kup || kup->temasYapildi) return;
  // One cut sound and buzz however many cubes go at once.
  if (normal && geriBildirimZamani()) {
    if (buz) {
      b.BuzKesmeIslemiYapiliyor();
    } else {
      b.KesmeIslemiYapiliyor();
    }
    titresimzamani = world().time().time;
  }
  kup->YokEt();
  // The cut cube has left its group for the group's own parent.
  const glm::vec3 grupYeri = nesne.parent() ? nesne.parent()->position() : nesne.position();
  if (buz) {
    if (kup->CocukKontrol() && normal) b.EmojiDogur(grupYeri);
  } else {
    if (hatun && kup->CocukYuzdeKontrol() && normal && kup->ebeveyn) {
      if (auto* h = kup->ebeveyn->getComponent<Hatun>()) h->Bagir();
    }
    if (kup->CocukKontrol() && normal) {
      b.EmojiDogur(grupYeri);
      b.EkstraPuanVer(grupYeri, glm::quat(1, 0, 0, 0), 10, 24);
    }
  }
  Yavasla();
}

void Oyuncu::cukuraDus(engine::GameObject& nesne) {
  auto* c = nesne.getComponentInParent<Cukur>();
  if (!c) return;
  cukur = &c->gameObject();
  topNesne = c->nesne ? &c->nesne->gameObject() : nullptr;
  MenteseAyir();
  BicagiAyir();
  // He rides the ball's animation, carried rather than falling, until the throw lets him fly.
  if (topNesne) {
    gameObject().setParent(topNesne.get(), true);
    if (rb) rb->setKinematic(true);
  }
  c->HareketEt();
  if (auto* kutu = nesne.getComponent<BoxCollider>()) world().destroy(*kutu);
}

void Oyuncu::onCollisionEnter(const engine::Collision& c) {
  if (oyunBitti() || !c.other) return;
  engine::GameObject& nesne = *c.other;
  if (zeminMi(nesne)) {
    zeminTemasi(nesne);
  } else if (nesne.compareTag("Bıçak Saplanan Bitiş") || nesne.compareTag("Bitiş Çizgisi")) {
    aktifzemin = &nesne;
    MenteseAyir();
    BicagiAyir();
    bitir(&nesne, puanOf(nesne));
  } else if (nesne.compareTag("Bitiş Sert Cisim")) {
    MenteseAyir();
    BicagiAyir();
    if (rb) {
      rb->setVelocity(glm::vec3(0));
      rb->setAngularVelocity(glm::vec3(0));
    }
  }
}

void Oyuncu::onTriggerEnter(const engine::Collision& c) {
  if (oyunBitti() || !c.other) return;
  if (c.other->compareTag("Çukur")) {
    cukuraDus(*c.other);
    return;
  }
  kesmeTemasi(*c.other);
}

void Oyuncu::BicakCarpisma(const engine::Collision& c) {
  if (oyunBitti() || !c.other) return;
  engine::GameObject& nesne = *c.other;
  if (zeminMi(nesne)) {
    zeminTemasi(nesne);
  } else if (nesne.compareTag("Bıçak Saplanan Bitiş")) {
    if (durum == OyuncuDurumlari::TaklaAtiyor) {
      aktifzemin = &nesne;
      BicakSaplananBitis(puanOf(nesne));
    } else {
      BicakParcalansin();
    }
  } else if (nesne.compareTag("Bitiş Sert Cisim")) {
    BicakParcalansin();
    if (rb) {
      rb->setVelocity(glm::vec3(0));
      rb->setAngularVelocity(glm::vec3(0));
    }
  }
}

void Oyuncu::BicakTriger(engine::GameObject& other) {
  if (oyunBitti()) return;
  kesmeTemasi(other);
}

bool Oyuncu::keskinBicakTaklada() {
  if (durum != OyuncuDurumlari::TaklaAtiyor || !aktifBicak) return false;
  auto* bicak = aktifBicak->getComponent<Bicak>();
  if (!bicak || !bicak->keskin) return false;
  // One flip kills one.
  bicak->keskin = false;
  return true;
}

void Oyuncu::BicakZombiyeCarpti(const engine::Collision& c) {
  if (!c.other) return;
  auto* zombi = c.other->getComponentInParent<Zombi>();
  if (zombi && keskinBicakTaklada()) zombi->ZombiBicakIleOlsun();
}

void Oyuncu::BicakCanavaraCarpti(const engine::Collision& c) {
  if (!c.other) return;
  auto* canavar = c.other->getComponentInParent<BossCanavar>();
  if (canavar && keskinBicakTaklada()) canavar->CanavarBicakIleOlsun();
}

void Oyuncu::OyuncuOyunuTamamladi(int puan) {
  MenteseAyir();
  BicagiAyir();
  bitir(nullptr, puan);
}

void Oyuncu::BicakSaplananBitis(int puan) {
  if (aktifBicak) {
    if (auto* bicak = aktifBicak->getComponent<Bicak>()) bicak->KuyrukGoster(false);
  }
  bitir(aktifzemin.get(), puan);
}

void Oyuncu::bitir(engine::GameObject* bitis, int puan) {
  if (bitis) {
    gameObject().setParent(bitis, true);
    if (rb) rb->setKinematic(true);
  } else if (rb) {
    // Won away from any finish object (the boss died): wherever he is, on a knife, mid-flip or
    // falling, he comes down on his own instead of hanging where the win found him.
    rb->setKinematic(false);
    rb->setUseGravity(true);
  }
  // A knife stuck in the board, or a win in mid-air, ends the flip without a landing.
  TaklaGosteriminiBitir();
  if (!bolumlerYonetimi) return;
  bolumlerYonetimi->EkstraPuanVerMerkez(gameObject().position(), glm::quat(1, 0, 0, 0), puan, 36);
  bolumlerYonetimi->BolumBitti(gameObject().position());
  if (bolumlerYonetimi->bolumturu == BolumTurleri::Normal) ZombilerDonsun();
}

std::optional<float> Oyuncu::YerdenYukseklik() const {
  auto* fizik = world().service<PhysicsSystem>();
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

// ---------------------------------------------------------------------------------------------
// Set-up, reset, capture, continue

void Oyuncu::OyuncuIlkAyarlar() {
  engine::GameObject& o = gameObject();
  rb = o.getComponent<Rigidbody>();
  glm::vec3 mn, mx;
  if (engine::render::RenderScene::bounds(o, mn, mx)) oyuncuyarisiY = oyuncuyarisiX = 0.5f * (mx.y - mn.y);
  baslangicpoz = o.position();
  basZ = baslangicpoz.z;
  DurumDegistir(OyuncuDurumlari::Dusuyor);
  ebeveyn = o.parent();
  kurulu_ = true;
}

void Oyuncu::OyuncuBaslangicAyarlarinaDonsun() {
  zaman = 0;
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
  const glm::vec3 p = bolumlerYonetimi->DogulacakPoz(blok ? blok->id : -1);
  const float k = bolumlerYonetimi->DogulacakZeminKalinligi();
  if (bolumlerYonetimi->bolumturu == BolumTurleri::Normal) {
    ZombileriGeriCek();
  } else if (bolumlerYonetimi->bolumturu == BolumTurleri::Boss && bolumlerYonetimi->canavar) {
    bolumlerYonetimi->canavar->CanavarDevam();
  }
  gameObject().setPosition({p.x + oyuncuyarisiX, ayakUstu(p, k) + oyuncuyarisiY, baslangicpoz.z});
  if (rb) rb->teleport();
  bolumlerYonetimi->KameraDuzelt();
}

// The top of the block placed at `blok` with height `kalinlik`: the first ground a ray finds
// coming down over it, wherever the block's own origin lies; its lowest possible top without one.
float Oyuncu::ayakUstu(glm::vec3 blok, float kalinlik) const {
  const float bas = blok.y + kalinlik + 0.01f;
  if (auto* fizik = world().service<PhysicsSystem>()) {
    const glm::vec3 x{blok.x + oyuncuyarisiX, bas, baslangicpoz.z};
    if (const auto hit = fizik->raycast(x, {0, -1, 0}, kalinlik + 0.02f, katmanMaskesi)) return hit->point.y;
  }
  return blok.y + kalinlik;
}

void Oyuncu::ZombilerDonsun() {
  if (!bolumlerYonetimi) return;
  for (Zombi* z : bolumlerYonetimi->zombiler) {
    if (z->zombiYurusun) z->ZombiDonsun(true);
  }
}

void Oyuncu::ZombileriGeriCek() {
  if (!bolumlerYonetimi) return;
  for (Zombi* z : bolumlerYonetimi->zombiler) {
    if (!z->zombiYurusun) continue;
    z->gameObject().translate({-20, 0, 0});
    if (z->rb) z->rb->teleport();
    z->ZombiDonsun(false);
  }
}

}  // namespace game
