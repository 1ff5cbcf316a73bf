// The chef's hinge at the ground, letting a knife go, and breaking it by its deadline.
#include <chrono>

#include "engine/core/world.h"
#include "engine/physics/scene/physics_components.h"
#include "engine/time/stored_time.h"
#include "game/common/game_services.h"
#include "game/control/bolumler_yonetimi.h"
#include "game/player/bicak.h"
#include "game/player/oyuncu.h"

namespace game {

using engine::physics::BoxCollider;
using engine::physics::ForceMode;
using engine::physics::PhysicsSystem;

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

void Oyuncu::KirilmaKontrol() {
  // The break deadline runs on the clock the player cannot turn back.
  if (!dokunuluyor || !aktifBicak) return;
  if (auto* saat = clockOf(world()); saat && zamanlayici - saat->now() < engine::Ticks{0}) BicakParcalansin();
}

void Oyuncu::MenteseEkle() {
  auto* fizik = fizik_;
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
  if (auto* fizik = fizik_) fizik->physics().removeHinge(mentese_);
  mentese_ = {};
}

void Oyuncu::BicagiAyir() {
  if (!aktifBicak) return;
  Bicak* bicak = aktifBicak->getComponent<Bicak>();
  aktifBicak->setParent(gameObject().parent(), true);
  if (bicak) bicak->BicakKaybolsun(0);
  bicaktanAyril(bicak, "letgo");
  if (rb) rb->setUseGravity(true);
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
  bicaktanAyril(bicak, "break");
}

void Oyuncu::bicaktanAyril(Bicak* bicak, std::string_view nasil) {
  if (bicak) bicak->KuyrukGoster(false);
  aktifBicak = nullptr;
  bicakUzayanBolum = nullptr;
  bicakUcBolum = nullptr;
  bicakKuyruk = nullptr;
  bicakUzunlugu = 0;
  if (auto* trace = traceOf(world())) trace->knife(nasil);
}

}  // namespace game
