/*
 * Puts a random zombie inside an ice block at awake and later passes the block's events on to it.
 * The zombie is reached by method name through zombiyeSoyle, while the cubes are shattered
 * directly through their Kup component. Patlat marks the block damaged and tells the zombie as
 * well as breaking the cubes; ZombiKupuParcalasin only plays the sound and breaks them.
 */
#include "game/world/buz_kup.h"

#include <fmt/format.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/scene/resources.h"
#include "game/common/game_services.h"
#include "game/control/bolumler_yonetimi.h"
#include "game/world/isimle_cagir.h"
#include "game/world/kup.h"
#include "game/world/zombi.h"

namespace game {

void BuzKup::kaydet(engine::TypeRegistry& types) {
  types.add<BuzKup>("BuzKup")
      .field("gostergeli", &BuzKup::gostergeli)
      .field("gosterge", &BuzKup::gosterge)
      .field("puanDegeri", &BuzKup::puanDegeri)
      .field("kupler", &BuzKup::kupler)
      .field("zombiler", &BuzKup::zombiler)
      .field("zombiDogmaNoktasi", &BuzKup::zombiDogmaNoktasi)
      .method<&BuzKup::Patlat>("Patlat")
      .method<&BuzKup::ZombiCanlansin>("ZombiCanlansin")
      .method<&BuzKup::ZombiKupuParcalasin>("ZombiKupuParcalasin")
      .method<&BuzKup::GostergeGizle>("GostergeGizle");
}

void BuzKup::awake() {
  bolumlerYonetimi = BolumlerYonetimi::bul(world());
  // A block may stand empty while no zombie template exists; it is still ice to cut and shatter.
  if (zombiler.empty()) return;
  // The result indexes the list directly, so the list must not be empty here.
  rastgelezombi = world().random().R(0, static_cast<int>(zombiler.size()));
  const engine::Template* sablon = zombiler[static_cast<size_t>(rastgelezombi)].target;
  auto* kaynaklar = resourcesOf(world());
  if (!sablon || !kaynaklar) return;
  // Without a spawn point the zombie appears at the block's own position.
  const glm::vec3 yer = zombiDogmaNoktasi ? zombiDogmaNoktasi->position() : gameObject().position();
  engine::GameObject& z = kaynaklar->instantiate(world(), *sablon, &gameObject(), yer, glm::quat(1, 0, 0, 0));
  // A half turn about its own Y axis, added to the rotation it already has.
  z.setLocalRotation(z.localRotation() * glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
  zombi = &z;
  // The zombie keeps the index of the template it was made from.
  if (auto* zb = z.getComponent<Zombi>()) zb->zombino = rastgelezombi;
  zombiyeSoyle("ZombiMinumumBuyuklugundeGelsin");
}

void BuzKup::zombiyeSoyle(std::string_view islem) {
  // With no zombie this does nothing, so an empty block can still shatter; a zombie lacking the
  // method is only logged.
  if (zombi && !isimleCagir(*zombi, islem)) traceLog(world(), fmt::format("BuzKup: the zombie has no {}", islem));
}

void BuzKup::buzKirilmaSesi() {
  if (bolumlerYonetimi) bolumlerYonetimi->BuzKirilmaSesCal();
}

void BuzKup::kupleriPatlat() {
  if (!kupler) return;
  for (engine::GameObject* kup : kupler->children()) {
    if (auto* k = kup->getComponent<Kup>()) k->Patlat();
  }
}

void BuzKup::Patlat() {
  hasarli = true;
  buzKirilmaSesi();
  zombiyeSoyle("ZombiOlsun");
  kupleriPatlat();
  auto* store = storeOf(world());
  // Only the key's presence counts: the first shatter writes it and hides the sign, later ones
  // skip both.
  if (store && !store->hasKey("İlkBuz")) {
    store->setString("İlkBuz", "Gösterildi");
    GostergeGizle();
  }
}

void BuzKup::ZombiCanlansin() { zombiyeSoyle("ZombiCanlansin"); }

void BuzKup::ZombiKupuParcalasin() {
  buzKirilmaSesi();
  kupleriPatlat();
}

void BuzKup::GostergeGizle() {
  if (gosterge) gosterge->setActive(false);
}

}  // namespace game
