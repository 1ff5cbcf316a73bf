#include "game/levels/bolum_yoneticisi.h"

#include <algorithm>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "engine/core/euler.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/render/scene/render_components.h"
#include "engine/scene/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/common/game_services.h"
#include "game/control/zemin_blok.h"
#include "game/levels/bolum_nesnesi.h"
#include "game/levels/kaydet_yukle_yonetimi.h"
#include "game/levels/level_file.h"
#include "game/levels/level_validator.h"

namespace game {

void BolumYoneticisi::kaydet(engine::TypeRegistry& types) {
  types.add<BolumYoneticisi>("BolumYoneticisi")
      .field("baslangicBolumNo", &BolumYoneticisi::baslangicBolumNo)
      .field("kaydetDugme", &BolumYoneticisi::kaydetDugme)
      .field("yazi", &BolumYoneticisi::yazi)
      .field("sahne", &BolumYoneticisi::sahne)
      .field("normalBolumZemiRenkleri", &BolumYoneticisi::normalBolumZemiRenkleri)
      .method<&BolumYoneticisi::Kaydet>("Kaydet")
      .method<&BolumYoneticisi::Sonraki>("Sonraki")
      .method<&BolumYoneticisi::Onceki>("Onceki");
}

void BolumYoneticisi::start() {
  bolumNo = baslangicBolumNo;
  Yukle();
}

void BolumYoneticisi::onEnable() {
  // Bound once, however often the object is enabled: one press is one save.
  if (kaydetDugme && !kaydetDugme->boundTo("Kaydet")) kaydetDugme->bind(*this, "Kaydet");
}

std::string BolumYoneticisi::DosyaAdi() const { return fmt::format("Bolum{}.xml", bolumNo); }

void BolumYoneticisi::goster(const std::string& metin) {
  if (yazi) yazi->text = metin;
}

std::filesystem::path BolumYoneticisi::kendiYolu() const {
  const DuzenlemeKlasoru* klasor = world().service<DuzenlemeKlasoru>();
  return klasor ? klasor->yol / "Resources" / "BolumlerXML" / DosyaAdi() : std::filesystem::path();
}

bool BolumYoneticisi::Yukle() {
  xmlCihazYolu = kendiYolu();
  return yerlestir(xmlCihazYolu);
}

bool BolumYoneticisi::DosyadanYukle(const std::filesystem::path& kaynak) {
  Temizle();
  xmlCihazYolu = kendiYolu();
  return yerlestir(kaynak);
}

bool BolumYoneticisi::yerlestir(const std::filesystem::path& kaynak) {
  const std::string ad = DosyaAdi();
  acik_ = false;
  const auto basarisiz = [&](std::string neden) {
    hata_ = std::move(neden);
    spdlog::warn("{}", hata_);
    goster(hata_);
    return false;
  };
  if (xmlCihazYolu.empty()) return basarisiz(ad + ": no folder to edit levels in");
  BolumNesnesiKapsul kapsul;
  try {
    kapsul = KaydetYukleYonetimi::BolumNesneleriniYukle(kaynak);
  } catch (const LevelFormatError& e) {
    return basarisiz(e.what());
  }
  // Checked whole before anything is placed, so that a level that cannot be placed leaves nothing.
  const engine::Resources* kaynaklar = resourcesOf(world());
  if (!kaynaklar) return basarisiz(ad + ": no resource store to take templates from");
  const LevelFindings bulgular =
      validateLevel(kapsul.bolumNesneleriListesi, *kaynaklar, world(), std::nullopt, kaynak.string());
  if (!bulgular.ok()) return basarisiz(fmt::format("{}", fmt::join(bulgular.problems, "\n")));
  try {
    // Through the reader, which places each object at its record's position; the editor turns it
    // as the record says too, as the game does, so that a save gives back what was opened.
    KaydetYukleYonetimi::BolumYukle(kaynak, [this](NesneVerileri kayit, glm::vec3 poz, glm::quat) -> BolumNesnesi& {
      const glm::quat aci = engine::quatFromEuler({kayit.rotX, kayit.rotY, kayit.rotZ});
      return BolumNesnesiDogur(world(), std::move(kayit), poz, aci);
    });
  } catch (const std::exception& e) {
    // A template the scene cannot build, too: the level shows its error, not half its objects.
    KaydetYukleYonetimi::BolumNesneleriListesiniTemizle();
    Temizle();
    return basarisiz(e.what());
  }
  hata_.clear();
  acik_ = true;
  goster(ad);
  // Every level shows its floor as in play, not only the first one opened.
  ZeminleriAyarla();
  return true;
}

bool BolumYoneticisi::Kaydet() {
  if (!acik_) {
    // What failed to open is not in the scene: saving would replace the file with nothing.
    spdlog::warn("{}: not saved, the level did not open", DosyaAdi());
    return false;
  }
  KaydetYukleYonetimi::BolumNesneleriListesiniTemizle();
  for (BolumNesnesi* nesne : SahnedekiNesneler()) {
    nesne->NesneOzellikleriniDatayaAktar();
    nesne->ListeyeEkle();
  }
  try {
    KaydetYukleYonetimi::BolumuKaydet(xmlCihazYolu, KaydetYukleYonetimi::kapsul());
  } catch (const LevelFormatError& e) {
    KaydetYukleYonetimi::BolumNesneleriListesiniTemizle();
    hata_ = e.what();
    spdlog::error("{}", hata_);
    goster(hata_);
    return false;
  }
  hata_.clear();
  goster(DosyaAdi());
  spdlog::info("{}.Bölüm Kaydedildi.", bolumNo);
  return true;
}

std::vector<BolumNesnesi*> BolumYoneticisi::SahnedekiNesneler() const {
  std::vector<BolumNesnesi*> nesneler = world().findObjectsOfType<BolumNesnesi>();
  // A coin of a coin row is a level object too, but the row's template makes it: saved on its own
  // it would come back twice. What no record placed and what sits inside another level object is
  // part of that object.
  std::erase_if(nesneler, [](const BolumNesnesi* n) {
    if (n->data.isim) return false;
    for (const engine::GameObject* o = n->gameObject().parent(); o; o = o->parent()) {
      if (o->getComponent<BolumNesnesi>()) return true;
    }
    return false;
  });
  return nesneler;
}

void BolumYoneticisi::Sonraki() {
  Temizle();
  ++bolumNo;
  Yukle();
}

void BolumYoneticisi::Onceki() {
  Temizle();
  --bolumNo;
  Yukle();
}

void BolumYoneticisi::Temizle() {
  if (!sahne) return;
  engine::GameObject& gecici = world().spawn("Temizlenecekler");
  const std::vector<engine::GameObject*> cocuklar(sahne->children().begin(), sahne->children().end());
  for (engine::GameObject* cocuk : cocuklar) cocuk->setParent(&gecici);
  world().destroy(gecici);
}

void BolumYoneticisi::ZeminleriAyarla() {
  const int gruplar = static_cast<int>(normalBolumZemiRenkleri.size());
  ZeminleriBoya(gruplar == 0 ? 0 : world().random().R(0, gruplar));
}

void BolumYoneticisi::ZeminleriBoya(int grup) {
  const bool renkli = grup >= 0 && grup < static_cast<int>(normalBolumZemiRenkleri.size());
  renkGrubu_ = renkli ? grup : 0;
  const std::vector<ZeminBlok*> bloklar =
      ZeminleriSiralaVeBoya(world(), renkli ? &normalBolumZemiRenkleri[static_cast<size_t>(grup)] : nullptr);
  siralitumzeminler.assign(bloklar.begin(), bloklar.end());
}

BolumNesnesi& BolumYoneticisi::BolumNesnesiDogur(engine::World& world, NesneVerileri data, glm::vec3 position,
                                                 glm::quat rotation) {
  engine::Resources* kaynaklar = resourcesOf(world);
  const std::string isim = data.isim.value_or("");
  const engine::Template* sablon = kaynaklar && data.isim ? kaynaklar->findTemplate(isim) : nullptr;
  if (!sablon) throw LevelFormatError(fmt::format("no template \"Prefabs/{}\"", isim));
  engine::GameObject* ebeveyn = nullptr;
  if (data.ebeveyn) {
    ebeveyn = world.find(*data.ebeveyn);
    if (!ebeveyn)
      throw LevelFormatError(fmt::format("{}: no object named \"{}\" to put it under", isim, *data.ebeveyn));
  }
  engine::GameObject& o = kaynaklar->instantiate(world, *sablon, ebeveyn, position, rotation);
  // Named as the file names its template, so that saving writes the same name back.
  o.setName(isim);
  o.setLocalScale({data.SkalaX, data.SkalaY, data.SkalaZ});
  BolumNesnesi* nesne = o.getComponent<BolumNesnesi>();
  if (!nesne) nesne = &o.addComponent<BolumNesnesi>();
  nesne->data = std::move(data);
  nesne->ebeveyn = nesne->data.ebeveyn.value_or(std::string());
  return *nesne;
}

}  // namespace game
