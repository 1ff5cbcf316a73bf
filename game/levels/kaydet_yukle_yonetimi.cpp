/*
 * Carries level records between scene objects and level files by way of one class-wide list of
 * pointers. SahneyiKaydet fills the list from the children of the level root, and BolumuKaydet
 * writes and then empties it. BolumYukle goes the other way, creating objects from a file and
 * listing the records they keep. Objects whose records are listed must outlive their entries.
 */
#include "game/levels/kaydet_yukle_yonetimi.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/scene/template.h"

#include "game/levels/bolum_nesnesi.h"
#include "game/levels/level_file.h"

namespace game {

KaydetYukleYonetimi::Kapsul& KaydetYukleYonetimi::paylasilanKapsul() {
  static Kapsul kapsul;  // the one piece of class-wide state, made empty on first use
  return kapsul;
}

const KaydetYukleYonetimi::Kapsul& KaydetYukleYonetimi::kapsul() { return paylasilanKapsul(); }

void KaydetYukleYonetimi::BolumNesneleriniKaydet(const std::filesystem::path& xmlCihazYolu, const Kapsul& kapsul) {
  writeLevelFile(xmlCihazYolu, kapsul.bolumNesneleriListesi);
}

void KaydetYukleYonetimi::BolumNesneleriniKaydet(const std::filesystem::path& xmlCihazYolu,
                                                 const BolumNesnesiKapsul& kapsul) {
  writeLevelFile(xmlCihazYolu, kapsul.bolumNesneleriListesi);
}

// The clearing applies to the shared list, whichever `kapsul` was passed. A write that throws
// skips it, which is why SahneyiKaydet clears the list again in its handler.
void KaydetYukleYonetimi::BolumuKaydet(const std::filesystem::path& xmlCihazYolu, const Kapsul& kapsul) {
  BolumNesneleriniKaydet(xmlCihazYolu, kapsul);
  BolumNesneleriListesiniTemizle();
}

BolumNesnesiKapsul KaydetYukleYonetimi::BolumNesneleriniYukle(const std::filesystem::path& xmlCihazYolu) {
  return readLevelFile(xmlCihazYolu);
}

void KaydetYukleYonetimi::BolumYukle(const std::filesystem::path& xmlCihazYolu, const NesneDogurucu& dogur) {
  BolumNesnesiKapsul okunan = BolumNesneleriniYukle(xmlCihazYolu);
  BolumNesneleriListesiniTemizle();
  for (NesneVerileri& kayit : okunan.bolumNesneleriListesi) {
    // Copied out first, because the record is moved away in the call below and the order in which
    // arguments are evaluated is not fixed. The quaternion there has w = 1, the identity.
    const glm::vec3 poz{kayit.pozX, kayit.pozY, kayit.pozZ};
    BolumNesnesi& nesne = dogur(std::move(kayit), poz, glm::quat(1, 0, 0, 0));
    // The list refers to the record the new object keeps, as a save would.
    BolumNesneleriListesineNesneEkle(nesne.data);
  }
}

void KaydetYukleYonetimi::BolumNesneleriListesineNesneEkle(const NesneVerileri& nesne) {
  paylasilanKapsul().bolumNesneleriListesi.push_back(&nesne);
}

void KaydetYukleYonetimi::BolumNesneleriListesindenCikar(const NesneVerileri& nesne) {
  auto& liste = paylasilanKapsul().bolumNesneleriListesi;
  if (const auto found = std::ranges::find(liste, &nesne); found != liste.end()) liste.erase(found);
}

void KaydetYukleYonetimi::BolumNesneleriListesiniTemizle() { paylasilanKapsul().bolumNesneleriListesi.clear(); }

void KaydetYukleYonetimi::SahneyiKaydet(const engine::GameObject& sahne, const std::filesystem::path& xmlCihazYolu) {
  // Drops entries left by an earlier load or save, which would otherwise be written into this
  // level too.
  BolumNesneleriListesiniTemizle();
  try {
    for (engine::GameObject* cocuk : sahne.children()) {
      auto* nesne = cocuk->getComponent<BolumNesnesi>();
      if (!nesne) throw engine::ContentError(fmt::format("generator: '{}' has no BolumNesnesi", cocuk->name()));
      // The list holds a pointer, not a snapshot, so the record must be up to date by the time
      // BolumuKaydet writes it.
      nesne->NesneOzellikleriniDatayaAktar();
      nesne->ListeyeEkle();
    }
    std::filesystem::create_directories(xmlCihazYolu.parent_path());
    BolumuKaydet(xmlCihazYolu, kapsul());
  } catch (...) {
    // The list refers to the scene's records; none may stay behind a failed save.
    BolumNesneleriListesiniTemizle();
    throw;
  }
}

}  // namespace game
