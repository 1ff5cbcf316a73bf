// The chef's touch handlers and the knife's spawn and growth under his feet.
#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.h"
#include "engine/physics/scene/physics_components.h"
#include "engine/render/scene/render_scene.h"
#include "engine/scene/resources.h"
#include "game/common/game_services.h"
#include "game/control/bolumler_yonetimi.h"
#include "game/player/bicak.h"
#include "game/player/oyuncu.h"
#include "game/world/boss_canavar.h"

namespace game {

using engine::physics::BoxCollider;
using engine::physics::Rigidbody;

// What a touch does depends on the state: standing spawns a knife, toppling starts a flip, and in
// the other states it just sets dokunuluyor. The flip lesson is handled first and returns before
// those cases.
void Oyuncu::EkranaDokunuldu() {
  if (oyunBitti() || !bolumlerYonetimi) return;
  // BicakUzat stops once this is false, so it is set before BicakDogur starts that routine.
  dokunuluyor = true;
  BolumlerYonetimi& b = *bolumlerYonetimi;
  const bool normal = b.bolumturu == BolumTurleri::Normal;
  if (!normal && b.bolumturu == BolumTurleri::Boss && b.canavar && !b.canavar->showbitti) b.canavar->ShowBitti();
  if (normal && b.taklagosterimibasladi) {
    if (taklagosterimibasladi) return;
    // With no knife in hand there is nothing to flip with, so the lesson closes at full speed and
    // this touch does nothing more.
    if (!aktifBicak) {
      b.YavasHareket();
      world().setTimeScale(1);
      taklagosterimibasladi = false;
      b.TaklaGosterimiBitti();
      return;
    }
    zamanlayiciYenile();
    b.YavasHareket();
    // While this is set, leaving TaklaAtiyor makes TaklaGosteriminiBitir put the time scale back
    // to 1; it also makes further touches during the slow flip do nothing.
    taklagosterimibasladi = true;
    world().setTimeScale(0.3f);
    taklaBaslat();
    return;
  }
  if (durum == OyuncuDurumlari::Zeminde) {
    OyuncuyuZemineGoreSifirla();
    BicakDogur();
  } else if (durum == OyuncuDurumlari::SagaYatiyor) {
    // He topples towards negative angles. Read back as 310 he is at -50 and may still flip; at
    // 290, which is -70, the touch comes too late.
    if (isaretliAci(gameObject().localEulerAngles().z) > -60) {
      if (normal) zamanlayiciYenile();
      taklaBaslat();
    }
  }
}

// Gravity and both velocities are cleared so that TaklaKontrol alone turns him, until it restores
// gravity between 80 and 0 degrees. From -50 at -400 degrees per second that is 230 degrees, about
// 0.58 s.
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

void Oyuncu::OyuncuyuZemineGoreSifirla() {
  engine::GameObject& o = gameObject();
  const glm::vec3 p = o.position();
  // The centre goes half his height above the ground: a top at 2 and a half height of 1.5 give
  // 3.5. BicakDogur takes his feet from this, so it must run afterwards.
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
  // While the knife grows, BicakUzat places him by position, so gravity and old speed must not
  // move him as well.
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
  // The deadline is reckoned from bicakKirilmaSuresi, so this has to follow its copy from the new
  // knife.
  zamanlayiciYenile();
}

// Shows one more part per physics step and lifts the chef with it. It ends when the parts run out,
// the finger lifts or the knife is no longer this one; with all parts out he stays on the knife
// until release or breaking.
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
  // Each height is reckoned from this fixed start. With half a tip of 0.2 and steps of 0.5, three
  // steps give a length of 1.7 and raise him 1.2, one step less than the length.
  const glm::vec3 bas = gameObject().position();
  for (;;) {
    // The knife may have been let go or broken meanwhile.
    if (sayi >= bicakUzunlugu || !dokunuluyor || bicakUzayanBolum.get() != uzayanNesne.get()) co_return;
    yukseklik += adim;
    if (auto& parca = uzayan->parcalar[static_cast<size_t>(sayi)]) parca->setActive(true);
    ++sayi;
    if (kutu) {
      // A centre at half the length keeps the lower end of the box at the knife's foot as it
      // grows.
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
  // Cleared even when no knife is held, since both the growth and the break deadline depend on it.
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
  // Comes last: it needs the knife still in hand, and its push would not move a kinematic body.
  MenteseEkle();
}

}  // namespace game
