// The relays through which the chef's, the world objects' and the reward flows' events become
// sound, vibration, gold, score pop-ups and effects.
#include "engine/core/world.h"
#include "engine/physics/scene/physics_components.h"
#include "engine/render/scene/render_components.h"
#include "engine/scene/resources.h"
#include "game/common/game_services.h"
#include "game/control/bolumler_yonetimi.h"
#include "game/services/ses_yonetimi.h"
#include "game/services/titresim_yonetimi.h"
#include "game/ui/ui_yonetimi.h"
#include "game/world/ekstra_puan.h"
#include "game/world/emoji.h"

namespace game {

namespace {

// The identity rotation, with w first.
constexpr glm::quat kDonmesiz{1, 0, 0, 0};
constexpr float kParcaOmru = 5;  // seconds a blood drop or a floor chip lives

}  // namespace

// ---------------------------------------------------------------------------------------------
// Sound and vibration

void BolumlerYonetimi::TaklaSesCal() {
  // Like every sound relay here, this tests the service first, so a scene without one stays silent
  // instead of failing.
  if (sesYonetimi) sesYonetimi->TaklaSesCal(1);
}

void BolumlerYonetimi::KesmeIslemiYapiliyor() {
  if (sesYonetimi) sesYonetimi->KesmeSesCal(1);
  // Outside the sound test, so a cut still vibrates when there is no sound service.
  Titres(30);
}

void BolumlerYonetimi::BuzKesmeIslemiYapiliyor() {
  if (sesYonetimi) sesYonetimi->BuzKesmeSesCal(1);
  Titres(30);
}

// Vibration only: the PatlatmaSesCal sound is reached through ParaSesCal instead.
void BolumlerYonetimi::PatlatmaIslemiYapiliyor() { Titres(30); }

void BolumlerYonetimi::ParaSesCal() {
  if (sesYonetimi) sesYonetimi->PatlatmaSesCal(1);
}

void BolumlerYonetimi::BuzKirilmaSesCal() {
  if (sesYonetimi) sesYonetimi->BuzKirilmaSesCal(1);
}

void BolumlerYonetimi::BlokKirilmaSesCal() {
  if (sesYonetimi) sesYonetimi->BlokKirilmaSesCal(1);
}

void BolumlerYonetimi::CiglikAt(bool kadinMi) {
  if (sesYonetimi) sesYonetimi->CiglikSesCal(kadinMi);
}

void BolumlerYonetimi::ZombiSesCikar() {
  if (sesYonetimi) sesYonetimi->ZombiSesCal(1);
}

void BolumlerYonetimi::ZombiKesilmeSesCal() {
  if (sesYonetimi) sesYonetimi->ZombiKesilmeSesCal(1);
}

void BolumlerYonetimi::EmojiSesCal() {
  if (sesYonetimi) sesYonetimi->EmojiSesCal(1);
}

void BolumlerYonetimi::SandikSesiCal(int id) {
  if (sesYonetimi) sesYonetimi->SandikSesCal(id, 1);
}

void BolumlerYonetimi::MenuGirisSesCal() {
  if (sesYonetimi) sesYonetimi->MenuGirisSesCal(1);
}

void BolumlerYonetimi::Titres(int deger) {
  // The strength value goes on unchanged, and the cutting relays above all pass 30.
  if (titresimYonetimi) titresimYonetimi->Titres(deger);
}

// ---------------------------------------------------------------------------------------------
// Score, gold and display

void BolumlerYonetimi::EkstraPuanVer(glm::vec3 poz, glm::quat rot, int deger, int yaziBuyukluk) {
  // The pop-up is shifted by puanYaziKaymasi so that it does not sit on the scoring point itself.
  // The gold is added even when PuanYaziGoster returns early for lack of a prefab.
  PuanYaziGoster(poz + puanYaziKaymasi, rot, deger, yaziBuyukluk);
  AltinEkle(deger);
}

void BolumlerYonetimi::EkstraPuanVerMerkez(glm::vec3 poz, glm::quat rot, int deger, int yaziBuyukluk) {
  // Same as EkstraPuanVer but without the shift: the text appears exactly at poz.
  PuanYaziGoster(poz, rot, deger, yaziBuyukluk);
  AltinEkle(deger);
}

void BolumlerYonetimi::PuanYaziGoster(glm::vec3 poz, glm::quat rot, int deger, int yaziBuyukluk) {
  auto* kaynaklar = resourcesOf(world());
  if (!ekstraPuanPrefab || !kaynaklar) return;
  // Not an effect of the level: a replay does not take a rising score away.
  engine::GameObject& o = kaynaklar->instantiate(world(), *ekstraPuanPrefab.target, nullptr, poz, rot);
  // The value is set on the new instance, so the prefab needs EkstraPuan on its root object;
  // without it the object appears but is given no value.
  if (auto* puan = o.getComponent<EkstraPuan>()) puan->PuanDegeriniGoster(deger, yaziBuyukluk);
}

void BolumlerYonetimi::SatinAlmaKamerasiIcinPuanYaziGoster(glm::vec3 poz, glm::quat rot, int deger, int yaziBuyukluk) {
  auto* kaynaklar = resourcesOf(world());
  // Works as PuanYaziGoster does, with the prefab meant for the purchase camera. Neither method
  // touches the gold, so a caller that awards some must also call AltinEkle.
  if (!satinAlmaKamerasiEkstraPuanPrefab || !kaynaklar) return;
  engine::GameObject& o = kaynaklar->instantiate(world(), *satinAlmaKamerasiEkstraPuanPrefab.target, nullptr, poz, rot);
  if (auto* puan = o.getComponent<EkstraPuan>()) puan->PuanDegeriniGoster(deger, yaziBuyukluk);
}

void BolumlerYonetimi::AltinDogur(int adet) {
  // Only passes the count to the UI; the balance does not change here.
  if (uiYonetimi) uiYonetimi->AltinDogur(adet);
}

void BolumlerYonetimi::CanBariGuncelle(float deger) {
  if (!uiYonetimi) return;
  uiYonetimi->SliderGuncelle(deger);
  // At exactly 0 the slider is still set, but the bar's animation is not played.
  if (deger != 0) uiYonetimi->CanBariAnimasyon();
}

// ---------------------------------------------------------------------------------------------
// Effects

engine::GameObject* BolumlerYonetimi::efektDogur(const engine::TemplateRef& sablon, glm::vec3 poz, glm::quat rot) {
  auto* kaynaklar = resourcesOf(world());
  // A null result means that nothing was created, and callers have to test for it before using the
  // object.
  if (!sablon || !kaynaklar) return nullptr;
  // Effects are placed under eklenecekler, unlike the score pop-ups, which get no parent and so
  // outlive a replay.
  return &kaynaklar->instantiate(world(), *sablon.target, eklenecekler.get(), poz, rot);
}

void BolumlerYonetimi::EmojiDogur(glm::vec3 poz) {
  // The offset is in world axes: an event at (0, 0, 0) puts the emoji at (15, 10, -8).
  if (auto* o = efektDogur(normalEmojiPrefab, poz + glm::vec3(15, 10, -8), kDonmesiz)) {
    if (auto* e = o->getComponent<NormalEmoji>()) e->EmojiBelirle();
  }
}

void BolumlerYonetimi::ZombiEmojiDogur(glm::vec3 poz, int deger) {
  // Sits 5 units higher than the normal emoji, and deger is handed on to choose what it shows.
  if (auto* o = efektDogur(zombiEmojiPrefab, poz + glm::vec3(15, 15, -8), kDonmesiz)) {
    if (auto* e = o->getComponent<ZombiEmoji>()) e->EmojiBelirle(deger);
  }
}

// The result can be dropped: a missing prefab just means no bonus effect.
void BolumlerYonetimi::BonusDogur(glm::vec3 poz) { efektDogur(bonusPrefab, poz, kDonmesiz); }

// Throws every piece of an effect apart with a force of whole numbers in [-enBuyukGuc, enBuyukGuc)
// per axis; each piece goes a few seconds later.
void BolumlerYonetimi::parcalariSac(engine::GameObject& efekt, int enBuyukGuc) {
  engine::Random& r = world().random();
  // Only direct children count as pieces; anything nested deeper moves and goes with its parent.
  for (engine::GameObject* parca : efekt.children()) {
    // A piece without a rigid body is not thrown, but it is still removed below.
    if (auto* rb = parca->getComponent<engine::physics::Rigidbody>()) {
      // The upper bound is exclusive: for 100, each axis gets a whole number from -100 to 99.
      const glm::vec3 guc(r.R(-enBuyukGuc, enBuyukGuc), r.R(-enBuyukGuc, enBuyukGuc), r.R(-enBuyukGuc, enBuyukGuc));
      rb->addForce(guc, engine::physics::ForceMode::Force);
    }
    // Removal is scheduled for the pieces only; the effect's own root object is not destroyed
    // here.
    world().destroy(*parca, kParcaOmru);
  }
}

void BolumlerYonetimi::KanDogur(glm::vec3 poz, glm::quat rot) {
  // Blood starts 5 units above the given point and 5 towards negative z, then is scattered with
  // force 100.
  if (auto* o = efektDogur(kanPrefab, poz + glm::vec3(0, 5, -5), rot)) parcalariSac(*o, 100);
}

void BolumlerYonetimi::SaplanmaDogur(glm::vec3 poz, glm::quat rot) {
  engine::GameObject* o = efektDogur(saplanmaPrefab, poz, rot);
  if (!o) return;
  // The chips take the colour of the floor: the pair's first colour for an even block count.
  const auto& renkler = zeminRenkleri();
  // With no floor colours defined the chips keep the colours of their prefab, and are still
  // scattered.
  if (!renkler.empty()) {
    // The remainder keeps the index inside the list however high the group number is: with 3
    // pairs, group 4 uses pair 1.
    const Renkler& cift = renkler[static_cast<size_t>(renkgrup) % renkler.size()];
    const glm::vec4 renk = sayac % 2 == 0 ? cift.r1 : cift.r2;
    for (engine::GameObject* parca : o->children()) {
      // Pieces drawn by something other than a BoxRenderer are left as they are.
      if (auto* kutu = parca->getComponent<engine::render::BoxRenderer>()) kutu->setColor(renk);
    }
  }
  // Twice the range used for blood, so each axis gets -200 to 199.
  parcalariSac(*o, 200);
}

}  // namespace game
