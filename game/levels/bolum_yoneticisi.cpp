#include "game/levels/bolum_yoneticisi.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "engine/core/euler.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/render/scene/render_components.h"
#include "engine/scene/resources.h"
#include "engine/scene/template.h"
#include "engine/scene/tree_context.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/common/bolum_turleri.h"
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
      .field("oyunSahnesi", &BolumYoneticisi::oyunSahnesi)
      .field("normalBolumZemiRenkleri", &BolumYoneticisi::normalBolumZemiRenkleri)
      .field("bossBolumZemiRenkleri", &BolumYoneticisi::bossBolumZemiRenkleri)
      .method<&BolumYoneticisi::Kaydet>("Kaydet")
      .method<&BolumYoneticisi::Sonraki>("Sonraki")
      .method<&BolumYoneticisi::Onceki>("Onceki");
}

void BolumYoneticisi::start() {
  if (!oyunSahnesi.empty()) oyunRenkleriniAl();
  bolumNo = baslangicBolumNo;
  Yukle();
}

namespace {

using Dugum = engine::TemplateNode;

const Dugum::ComponentData* bileseni(const Dugum& dugum, std::string_view tur) {
  for (const auto& bilesen : dugum.components) {
    if (bilesen.type && bilesen.type->name == tur) return &bilesen;
  }
  return nullptr;
}

const nlohmann::json* alani(const Dugum::ComponentData& bilesen, std::string_view ad) {
  for (const auto& [alan, deger] : bilesen.fields) {
    if (alan->name == ad) return &deger;
  }
  return nullptr;
}

// The first object of the tree, depth first, that `uygun` accepts.
template <class Kosul>
const Dugum* ara(const Dugum& dugum, const Kosul& uygun) {
  if (uygun(dugum)) return &dugum;
  for (const Dugum& cocuk : dugum.children) {
    if (const Dugum* bulunan = ara(cocuk, uygun)) return bulunan;
  }
  return nullptr;
}

bool ayni(const ZeminRenkleri& a, const ZeminRenkleri& b) { return a.r1 == b.r1 && a.r2 == b.r2; }

}  // namespace

void BolumYoneticisi::oyunRenkleriniAl() {
  engine::Resources* kaynaklar = resourcesOf(world());
  try {
    if (!kaynaklar || !kaynaklar->hasScene(oyunSahnesi)) throw engine::ContentError("no such scene");
    const Dugum& oyun = kaynaklar->scene(oyunSahnesi);
    const Dugum* denetciDugumu = ara(oyun, [](const Dugum& d) { return bileseni(d, "BolumlerYonetimi") != nullptr; });
    if (!denetciDugumu) throw engine::ContentError("no BolumlerYonetimi in it");
    const Dugum::ComponentData& denetci = *bileseni(*denetciDugumu, "BolumlerYonetimi");
    engine::TreeContext baglam(world(), gameObject());
    const auto oku = [&](const nlohmann::json* deger) {
      std::vector<Renkler> renkler;
      if (deger) engine::readField(*deger, renkler, baglam);
      return renkler;
    };
    // Play draws one of the level type's skies, then a pair of that sky's own colours, or of the
    // type's where the sky has none: the editor offers every pair play may draw.
    const auto cekilebilenler = [&](std::string_view gokyuzleri, std::string_view turunkiler) {
      const std::vector<Renkler> turun = oku(alani(denetci, turunkiler));
      std::vector<Renkler> hepsi;
      const nlohmann::json* adlar = alani(denetci, gokyuzleri);
      for (const auto& yol : adlar && adlar->is_array() ? *adlar : nlohmann::json::array()) {
        if (!yol.is_string()) continue;
        const std::string ad = yol.get<std::string>().substr(yol.get<std::string>().rfind('/') + 1);
        const Dugum* gok = ara(oyun, [&](const Dugum& d) { return d.name == ad; });
        const Dugum::ComponentData* palet = gok ? bileseni(*gok, "ZeminPaleti") : nullptr;
        const std::vector<Renkler> gokun = oku(palet ? alani(*palet, "renkler") : nullptr);
        for (const Renkler& cift : gokun.empty() ? turun : gokun) {
          if (std::ranges::none_of(hepsi, [&](const Renkler& r) { return ayni(r, cift); })) hepsi.push_back(cift);
        }
      }
      return hepsi.empty() ? turun : hepsi;
    };
    normalBolumZemiRenkleri = cekilebilenler("normalBolumGokyuzleri", "normalBolumZemiRenkleri");
    bossBolumZemiRenkleri = cekilebilenler("bossBolumGokyuzleri", "bossBolumZemiRenkleri");
  } catch (const std::exception& e) {
    // The floor then keeps the colours of the editing scene: the level still opens.
    spdlog::warn("floor colours of the game scene {}: {}", oyunSahnesi, e.what());
  }
}

void BolumYoneticisi::onEnable() {
  // Bound once, however often the object is enabled: one press is one save.
  if (kaydetDugme && !kaydetDugme->boundTo("Kaydet")) kaydetDugme->bind(*this, "Kaydet");
}

std::string BolumYoneticisi::DosyaAdi() const { return fmt::format("Bolum{}.xml", bolumNo); }

void BolumYoneticisi::goster(const std::string& metin) {
  if (yazi) yazi->setText(metin);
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
      BolumNesnesi& nesne = BolumNesnesiDogur(world(), std::move(kayit), poz, aci);
      yerlesenler_.emplace_back(&nesne.gameObject());
      return nesne;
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
    // A draft may be the first level of a fresh data folder.
    std::error_code klasorYok;
    std::filesystem::create_directories(xmlCihazYolu.parent_path(), klasorYok);
    if (klasorYok)
      throw LevelFormatError(
          fmt::format("{}: cannot make the folder: {}", xmlCihazYolu.parent_path().string(), klasorYok.message()));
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
  // In the order they were placed, so that a save gives back the file's order; anything placed
  // otherwise follows in the world's order.
  std::unordered_map<const engine::GameObject*, size_t> sira;
  for (size_t i = 0; i < yerlesenler_.size(); ++i) {
    if (const engine::GameObject* o = yerlesenler_[i].get()) sira.emplace(o, i);
  }
  const auto yeri = [&](const BolumNesnesi* n) {
    const auto bulunan = sira.find(&n->gameObject());
    return bulunan == sira.end() ? yerlesenler_.size() : bulunan->second;
  };
  std::ranges::stable_sort(nesneler, {}, yeri);
  return nesneler;
}

void BolumYoneticisi::Sonraki() {
  if (bolumNo == std::numeric_limits<int>::max()) return;  // no number beyond it
  Temizle();
  ++bolumNo;
  Yukle();
}

void BolumYoneticisi::Onceki() {
  if (bolumNo == std::numeric_limits<int>::min()) return;
  Temizle();
  --bolumNo;
  Yukle();
}

void BolumYoneticisi::Temizle() {
  yerlesenler_.clear();
  if (!sahne) return;
  engine::GameObject& gecici = world().spawn("Temizlenecekler");
  const std::vector<engine::GameObject*> cocuklar(sahne->children().begin(), sahne->children().end());
  for (engine::GameObject* cocuk : cocuklar) cocuk->setParent(&gecici);
  world().destroy(gecici);
}

const std::vector<BolumYoneticisi::Renkler>& BolumYoneticisi::zeminRenkleri() const {
  return standartBolumTuru(bolumNo) == BolumTurleri::Boss && !bossBolumZemiRenkleri.empty() ? bossBolumZemiRenkleri
                                                                                            : normalBolumZemiRenkleri;
}

void BolumYoneticisi::ZeminleriAyarla() {
  const int gruplar = static_cast<int>(zeminRenkleri().size());
  ZeminleriBoya(gruplar == 0 ? 0 : world().random().R(0, gruplar));
}

void BolumYoneticisi::ZeminleriBoya(int grup) {
  const std::vector<Renkler>& renkler = zeminRenkleri();
  const bool renkli = grup >= 0 && grup < static_cast<int>(renkler.size());
  renkGrubu_ = renkli ? grup : 0;
  const std::vector<ZeminBlok*> bloklar =
      ZeminleriSiralaVeBoya(world(), renkli ? &renkler[static_cast<size_t>(grup)] : nullptr);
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
