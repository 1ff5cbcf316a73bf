/*
 * Brings a level from its number in the progress store to a playable scene. On scene start the
 * managers are found and the resting camera and light recorded; then the level is read and checked
 * before the boss or the normal path is taken. Both paths reset the last attempt, take over the
 * records, place the objects, sort and colour the floor, and frame the camera. These steps share
 * `bolumNo` and `bolumturu`, which must be set before a path begins. A failure on the way is
 * thrown as an exception, which the scene start turns into a halt of the run.
 */
#include "game/control/bolumler_yonetimi.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/core/euler.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/render/scene/render_components.h"
#include "engine/scene/resources.h"
#include "game/common/game_services.h"
#include "game/common/sef_adi.h"
#include "game/control/bulut_hareket.h"
#include "game/control/kamera_takip.h"
#include "game/control/oyun_yonetimi.h"
#include "game/control/zemin_blok.h"
#include "game/control/zemin_paleti.h"
#include "game/levels/bolum_nesnesi.h"
#include "game/levels/level_file.h"
#include "game/levels/level_validator.h"
#include "game/levels/platform.h"
#include "game/player/ekrana_dokunma.h"
#include "game/player/oyuncu.h"
#include "game/services/reklam_yonetimi.h"
#include "game/services/ses_yonetimi.h"
#include "game/services/titresim_yonetimi.h"
#include "game/ui/ui_yonetimi.h"
#include "game/world/boss_canavar.h"
#include "game/world/dogan_nesne.h"
#include "game/world/zombi.h"
#include "platform/attribution.h"

namespace game {

// An unknown key is an error, so a misspelt colour does not pass unnoticed. A missing key leaves
// that colour of `out` as it was.
void readField(const nlohmann::json& v, BolumlerYonetimi::Renkler& out, engine::FieldContext& ctx) {
  if (!v.is_object()) throw engine::FieldError("expected {\"r1\": colour, \"r2\": colour}");
  for (const auto& [anahtar, deger] : v.items()) {
    if (anahtar == "r1") {
      engine::readField(deger, out.r1, ctx);
    } else if (anahtar == "r2") {
      engine::readField(deger, out.r2, ctx);
    } else {
      throw engine::FieldError("a colour pair has r1 and r2, not '" + anahtar + "'");
    }
  }
}

// The strings are the names that scene data and by-name calls go by, so a member can be renamed in
// code only if its string here stays the same.
void BolumlerYonetimi::kaydet(engine::TypeRegistry& types) {
  types.add<BolumlerYonetimi>("BolumlerYonetimi")
      .field("androidLevelIdler", &BolumlerYonetimi::androidLevelIdler)
      .field("normalBolumGokyuzleri", &BolumlerYonetimi::normalBolumGokyuzleri)
      .field("bossBolumGokyuzleri", &BolumlerYonetimi::bossBolumGokyuzleri)
      .field("normalBolumZemiRenkleri", &BolumlerYonetimi::normalBolumZemiRenkleri)
      .field("bossBolumZemiRenkleri", &BolumlerYonetimi::bossBolumZemiRenkleri)
      .field("canavarKameraPoz", &BolumlerYonetimi::canavarKameraPoz)
      .field("canavaKameraAci", &BolumlerYonetimi::canavaKameraAci)
      .field("oyuncuKameraPoz", &BolumlerYonetimi::oyuncuKameraPoz)
      .field("oyuncuKameraAci", &BolumlerYonetimi::oyuncuKameraAci)
      .field("bitisKameraGeri", &BolumlerYonetimi::bitisKameraGeri)
      .field("zombiKameraGeri", &BolumlerYonetimi::zombiKameraGeri)
      .field("canavaIsik", &BolumlerYonetimi::canavaIsik)
      .field("oyuncuIsik", &BolumlerYonetimi::oyuncuIsik)
      .field("isik", &BolumlerYonetimi::isik)
      .field("bulutHareket", &BolumlerYonetimi::bulutHareket)
      .field("eklenecekler", &BolumlerYonetimi::eklenecekler)
      .field("kamera", &BolumlerYonetimi::kamera)
      .field("konfetiPrefab", &BolumlerYonetimi::konfetiPrefab)
      .field("ekstraPuanPrefab", &BolumlerYonetimi::ekstraPuanPrefab)
      .field("satinAlmaKamerasiEkstraPuanPrefab", &BolumlerYonetimi::satinAlmaKamerasiEkstraPuanPrefab)
      .field("zombiEmojiPrefab", &BolumlerYonetimi::zombiEmojiPrefab)
      .field("normalEmojiPrefab", &BolumlerYonetimi::normalEmojiPrefab)
      .field("kanPrefab", &BolumlerYonetimi::kanPrefab)
      .field("saplanmaPrefab", &BolumlerYonetimi::saplanmaPrefab)
      .field("bonusPrefab", &BolumlerYonetimi::bonusPrefab)
      .field("sandik", &BolumlerYonetimi::sandik)
      .field("puanYaziKaymasi", &BolumlerYonetimi::puanYaziKaymasi)
      .field("oyuncuIlkPoz", &BolumlerYonetimi::oyuncuIlkPoz)
      .field("varsayilanSefPrefab", &BolumlerYonetimi::varsayilanSefPrefab)
      .field("varsayilanBicakPrefab", &BolumlerYonetimi::varsayilanBicakPrefab)
      .field("oyuncular", &BolumlerYonetimi::oyuncular)
      .method<&BolumlerYonetimi::BannerBaslatmayaCalis>("BannerBaslatmayaCalis")
      .method<&BolumlerYonetimi::KaybetmePaneliniAc>("KaybetmePaneliniAc")
      .method<&BolumlerYonetimi::KazanmaPaneliniAc>("KazanmaPaneliniAc")
      .method<&BolumlerYonetimi::KaldiginYerdenDevamEt>("KaldiginYerdenDevamEt")
      .method<&BolumlerYonetimi::IstegeBagliReklamIzledi>("IstegeBagliReklamIzledi")
      .method<&BolumlerYonetimi::TaklayiAtmayiGoster>("TaklayiAtmayiGoster")
      .method<&BolumlerYonetimi::BuzKirilmaSesCal>("BuzKirilmaSesCal")
      .method<&BolumlerYonetimi::EmojiSesCal>("EmojiSesCal");
}

// ---------------------------------------------------------------------------------------------
// Scene start

void BolumlerYonetimi::awake() {
  if (!world().service<BolumlerYonetimi>()) world().provide<BolumlerYonetimi>(this);
}

// Only the registered controller withdraws itself; a second copy that goes away leaves the service
// in place.
void BolumlerYonetimi::onDestroy() {
  if (world().service<BolumlerYonetimi>() == this) world().provide<BolumlerYonetimi>(nullptr);
}

// The registered controller counts only while its object is alive and active in the hierarchy;
// otherwise the world is searched, and the result may be null.
BolumlerYonetimi* BolumlerYonetimi::bul(const engine::World& world) {
  BolumlerYonetimi* kayitli = world.service<BolumlerYonetimi>();
  if (kayitli && !kayitli->gameObject().destroyed() && kayitli->gameObject().activeInHierarchy()) return kayitli;
  return world.findObjectOfType<BolumlerYonetimi>();
}

void BolumlerYonetimi::start() {
  try {
    // The default chef has to exist before the managers are looked up, or `oyuncu` would stay
    // empty. OyuncuDegisti follows the lookup because it hands the new chef to `kamera` and the
    // touch input.
    const bool yeniSef = varsayilanSefiOlustur();
    yoneticileriBul();
    if (yeniSef) OyuncuDegisti();
    if (kamera) {
      // Recorded before Basla, whose framing moves the camera and turns the light; the normal
      // framing goes back to these values.
      normalKameraPoz = kamera->gameObject().position();
      normalKameraAci = kamera->gameObject().localRotation();
    }
    if (isik) normalIsik = isik->localRotation();
    Basla();
  } catch (const std::exception& e) {
    durdur(e.what());
  }
}

void BolumlerYonetimi::yoneticileriBul() {
  engine::World& w = world();
  // The class-level object is asked first because it is the instance that survives scene loads.
  // The search covers a manager that has not claimed its place yet.
  if (OyunYonetimi::gameobject) oyunYonetimi = OyunYonetimi::gameobject->getComponent<OyunYonetimi>();
  if (!oyunYonetimi) oyunYonetimi = w.findObjectOfType<OyunYonetimi>();
  zeminYonetimi = w.findObjectOfType<ZeminYonetimi>();
  uiYonetimi = w.findObjectOfType<UIYonetimi>();
  ekranadokunmaYonetimi = w.findObjectOfType<EkranaDokunma>();
  oyuncu = w.findObjectOfType<Oyuncu>();
  if (ReklamYonetimi::gameobject) reklamYonetimi = ReklamYonetimi::gameobject->getComponent<ReklamYonetimi>();
  if (!reklamYonetimi) reklamYonetimi = w.findObjectOfType<ReklamYonetimi>();
  sesYonetimi = SesYonetimi::bul(w);
  titresimYonetimi = TitresimYonetimi::bul(w);
}

// True only when a chef was made here. A scene that already has one, has no default skin or has no
// resource store is left alone.
bool BolumlerYonetimi::varsayilanSefiOlustur() {
  engine::World& w = world();
  engine::Resources* kaynaklar = resourcesOf(w);
  if (w.findObjectOfType<Oyuncu>() || !varsayilanSefPrefab || !kaynaklar) return false;
  engine::GameObject& sef =
      kaynaklar->instantiate(w, *varsayilanSefPrefab.target, oyuncular.get(), oyuncuIlkPoz, glm::quat(1, 0, 0, 0));
  sef.setName(std::string(kSefAdi));
  if (auto* o = sef.getComponent<Oyuncu>()) {
    o->bicakPrefab = varsayilanBicakPrefab;
    o->OyuncuIlkAyarlar();
  }
  return true;
}

// Throws rather than returning null, so callers can use the store unchecked; during scene start
// the exception ends in durdur.
OyunYonetimi& BolumlerYonetimi::store() const {
  if (!oyunYonetimi) throw BolumYuklemeHatasi("the game scene has no progress store (OyunYonetimi)");
  return *oyunYonetimi;
}

void BolumlerYonetimi::durdur(std::string_view neden) {
  spdlog::error("the level cannot start: {}", neden);
  if (auto* halt = haltOf(world())) halt->halt(fmt::format("the level cannot start: {}", neden));
}

void BolumlerYonetimi::Basla() {
  OyunYonetimi& oyun = store();
  toplamAltin = oyun.AltinMiktariNedir();
  if (uiYonetimi) uiYonetimi->PuanYazisiniGuncelle(toplamAltin);
  bolumNo = oyun.BolumNoNedir();

  // Read and check the level before anything is written, so that a level that cannot be played
  // leaves the store as it was.
  uzantisizBolumAdi = "Bolum" + std::to_string(bolumNo);
  // Built in a local and moved into `hazirBolum` only after the check has passed, so a rejected
  // level is never kept as ready.
  HazirBolum hazir{BolumKaynagi(bolumNo), {}};
  hazir.kapsul = bolumuOku(hazir.kaynak);
  kayitlariDenetle(hazir.kapsul.bolumNesneleriListesi, hazir.kaynak);
  hazirBolum = std::move(hazir);

  BolumTuruneGoreLevelGostergesiniAyarla();
  ReklamDurumuKontrol();
  // Must be set before either path runs: Sifirla, GokyuzuAyarla, zeminRenkleri and
  // NesneleriOlustur all choose by it. Bonus levels take the normal path.
  bolumturu = BolumTuruNedir(bolumNo);
  if (bolumturu == BolumTurleri::Boss) {
    BossBasla();
  } else {
    NormalBolumBasla();
  }
  if (auto* trace = traceOf(world())) trace->level(bolumNo, adi(bolumturu));
  BolumBilgisiniAnalitigeGonder();
  if (reklamYonetimi && reklamYonetimi->bannerHazir) {
    reklamYonetimi->ShowBanner();
  } else {
    startRoutine(BannerBaslatmayaCalis());
  }
}

// The alternative level set has its own order of types. Without a progress store the standard
// order applies.
BolumTurleri BolumlerYonetimi::BolumTuruNedir(int blm) const {
  if (oyunYonetimi && oyunYonetimi->videoBolumler) return videoBolumTuru(blm);
  return standartBolumTuru(blm);
}

void BolumlerYonetimi::BolumTuruneGoreLevelGostergesiniAyarla() {
  if (!uiYonetimi) return;
  // This level's own type comes first; the next level's type matters only when this one is neither
  // boss nor bonus.
  const BolumTurleri bu = BolumTuruNedir(bolumNo);
  const BolumTurleri sonraki = BolumTuruNedir(bolumNo + 1);
  if (bu == BolumTurleri::Boss) {
    uiYonetimi->BossLevel();
  } else if (bu == BolumTurleri::Bonus) {
    uiYonetimi->BonusLevel();
  } else if (sonraki == BolumTurleri::Boss) {
    uiYonetimi->SonrakiLevelBoss(bolumNo);
  } else if (sonraki == BolumTurleri::Bonus) {
    uiYonetimi->SonrakiLevelBonus(bolumNo);
  } else {
    uiYonetimi->NormalLevelGostergeAktif(bolumNo);
  }
}

void BolumlerYonetimi::ReklamDurumuKontrol() {
  // Runs only on levels 25, 50, 75 and so on, so `q` is at least 1 and entry 0 of the table is
  // never used.
  if (bolumNo <= 0 || bolumNo % 25 != 0) return;
  OyunYonetimi& oyun = store();
  const int izlenen = oyun.IstegeBagliKacReklamIzledi();
  const int q = bolumNo / 25;
  // A player who watched fewer optional videos than this since the last check sees full-screen
  // adverts more often from now on.
  constexpr std::array<int, 6> esikler{0, 10, 12, 14, 16, 18};
  // Level 50 gives q = 2 and a threshold of 12: 11 videos watched lowers the allowance, 12 does
  // not. From level 150 on, where q reaches 6, the threshold stays at 25.
  const int esik = q < 6 ? esikler[static_cast<size_t>(q)] : 25;
  if (izlenen < esik) oyun.ReklamIzlemeyiRedHakkiniAzalt();
  // Reset whatever the outcome, so that each check counts only the videos watched since the one
  // before.
  oyun.IstegeBagliReklamIzlemeSayaciniSifirla();
}

void BolumlerYonetimi::BolumBilgisiniAnalitigeGonder() {
  // The level number is the index itself, without a shift. Levels past the end of the list, or
  // with an empty entry, send no event.
  if (bolumNo < 1 || static_cast<size_t>(bolumNo) >= androidLevelIdler.size()) return;
  const std::string& id = androidLevelIdler[static_cast<size_t>(bolumNo)];
  if (id.empty()) return;
  if (auto* atif = attributionOf(world())) atif->trackEvent(id);
}

engine::Routine BolumlerYonetimi::BannerBaslatmayaCalis() {
  for (;;) {
    // The manager is fetched again on each pass, because it may have gone during the half-second
    // wait.
    if (ReklamYonetimi* reklam = reklamYonetimi.get(); reklam && reklam->bannerHazir) {
      reklam->ShowBanner();
      co_return;
    }
    co_await engine::WaitSeconds{0.5f};
  }
}

// ---------------------------------------------------------------------------------------------
// Start paths and reset

void BolumlerYonetimi::NormalBolumBasla() {
  // The player is reset first because ZeminleriAyarla later measures `mesafe` from his x. Sifirla
  // has to come before NesneleriOlustur, since it sets that same `mesafe` to 0.
  if (oyuncu) oyuncu->OyuncuBaslangicAyarlarinaDonsun();
  tekrar = false;
  Sifirla();
  BolumXMLYukle();
  NesneleriOlustur();
  // Framing comes last: placing the objects ends in KameraDuzelt, which shifts the camera relative
  // to where it stands, while this sets it outright.
  NormalBolumKameraVeIsikOdaklansin();
}

void BolumlerYonetimi::BossBasla() {
  if (oyuncu) oyuncu->OyuncuBaslangicAyarlarinaDonsun();
  if (uiYonetimi) {
    uiYonetimi->LogoyuGizle();
    uiYonetimi->AcilisPaneliniKapat();
  }
  tekrar = false;
  Sifirla();
  BolumXMLYukle();
  NesneleriOlustur();
  KameraVeIsikCanavaraOdaklansin();
  // `canavar` is filled in by NesneleriOlustur, so the show can begin only after the objects are
  // placed.
  if (canavar) canavar->CanavarShowBasladi();
}

void BolumlerYonetimi::Sifirla() {
  oyunBitti = false;
  // A boss level leaves the camera alone here, as its own framing follows. In other levels it
  // returns to `kameraPoz`, the place last recorded by a player framing.
  if (bolumturu != BolumTurleri::Boss && kamera) {
    kamera->takip = true;
    kamera->gameObject().setPosition(kameraPoz);
  }
  OyunNesneleriniSil();
  GokyuzuAyarla();
  mesafe = 0;
  dist = 0;
  kazanilanAltin = 0;
  if (uiYonetimi) {
    uiYonetimi->SliderGuncelle(0);
    uiYonetimi->LevelPuanYazisiniGuncelle(0);
  }
}

void BolumlerYonetimi::OyunNesneleriniSil() {
  engine::World& w = world();
  // Inactive objects are included, so that those already switched off are removed too.
  for (DoganNesne* d : w.findObjectsOfType<DoganNesne>(/*includeInactive=*/true)) {
    d->gameObject().setActive(false);
    w.destroy(d->gameObject());
  }
  if (eklenecekler) {
    for (engine::GameObject* cocuk : eklenecekler->children()) w.destroy(*cocuk);
  }
}

void BolumlerYonetimi::GokyuzuAyarla() {
  if (bulutHareket) bulutHareket->setEnabled(false);
  secilenGokyuzu = nullptr;
  // Both lists are switched off, not just the one for this level type, so that no sky of the other
  // type stays visible.
  for (auto* liste : {&normalBolumGokyuzleri, &bossBolumGokyuzleri}) {
    for (auto& gok : *liste) {
      if (gok) gok->setActive(false);
    }
  }
  auto& liste = bolumturu == BolumTurleri::Boss ? bossBolumGokyuzleri : normalBolumGokyuzleri;
  // With no sky to choose, the clouds stay disabled and `secilenGokyuzu` stays empty, so
  // zeminRenkleri falls back to the level type's colours.
  if (liste.empty()) return;
  // The upper bound is exclusive: three skies give an index of 0, 1 or 2.
  engine::GameObject* secilen = liste[static_cast<size_t>(world().random().R(0, static_cast<int>(liste.size())))].get();
  secilenGokyuzu = secilen;
  if (!secilen) return;
  secilen->setActive(true);
  if (bulutHareket) {
    bulutHareket->gokyuzu = secilen->getComponentInChildren<engine::render::SkyDome>();
    bulutHareket->setEnabled(true);
  }
}

// The reference points into the sky's palette component or into this controller, so it must not be
// kept after the sky is gone.
const std::vector<BolumlerYonetimi::Renkler>& BolumlerYonetimi::zeminRenkleri() const {
  if (const engine::GameObject* gok = secilenGokyuzu.get()) {
    if (const auto* palet = gok->getComponent<ZeminPaleti>(); palet && !palet->renkler.empty()) return palet->renkler;
  }
  return bolumturu == BolumTurleri::Boss ? bossBolumZemiRenkleri : normalBolumZemiRenkleri;
}

// ---------------------------------------------------------------------------------------------
// Loading and placing

std::string BolumlerYonetimi::BolumKaynagi(int no) const {
  const bool video = oyunYonetimi && oyunYonetimi->videoBolumler;
  return fmt::format("{}Bolum{}", video ? "VideoBolumler/" : "BolumlerXML/", no);
}

// A missing store, a missing file and a malformed file all come out as BolumYuklemeHatasi, so
// callers have one error type to handle.
BolumNesnesiKapsul BolumlerYonetimi::bolumuOku(const std::string& kaynak) const {
  const engine::Resources* kaynaklar = resourcesOf(world());
  if (!kaynaklar) throw BolumYuklemeHatasi("no resource store to read " + kaynak + " from");
  const std::optional<std::string> metin = kaynaklar->text(kaynak);
  if (!metin)
    throw BolumYuklemeHatasi(
        fmt::format("{}: no such level file in {}/Resources", kaynak, kaynaklar->contentDir().string()));
  try {
    return Deserialize(*metin);
  } catch (const LevelFormatError& e) {
    throw BolumYuklemeHatasi(e.what());
  }
}

// The source name used for reading is built from `bolumNo`, which therefore has to be set before a
// level is read.
BolumNesnesiKapsul BolumlerYonetimi::Deserialize(std::string_view text) const {
  return readLevelXml(text, BolumKaynagi(bolumNo));
}

void BolumlerYonetimi::kayitlariDenetle(const std::vector<NesneVerileri>& kayitlar, std::string_view kaynak) const {
  const engine::Resources* kaynaklar = resourcesOf(world());
  if (!kaynaklar) throw BolumYuklemeHatasi("no resource store for the templates of " + std::string(kaynak));
  // The same check as the level tool's, so that a level it passes is one the game places.
  const LevelFindings bulgular = validateLevel(kayitlar, *kaynaklar, world(), BolumTuruNedir(bolumNo), kaynak);
  for (const std::string& uyari : bulgular.warnings) spdlog::warn("{}", uyari);
  // All problems go into one message, joined by "; ", so a broken level can be mended in one go.
  // Warnings are only logged.
  if (!bulgular.ok()) throw BolumYuklemeHatasi(fmt::format("{}", fmt::join(bulgular.problems, "; ")));
}

void BolumlerYonetimi::BolumXMLYukle() {
  bolumNo = store().BolumNoNedir();
  uzantisizBolumAdi = "Bolum" + std::to_string(bolumNo);
  const std::string kaynak = BolumKaynagi(bolumNo);
  BolumNesnesiKapsul kapsul;
  // At scene start this takes over the level Basla has already read, so the file is not parsed
  // twice. When nothing is ready, or the source differs, the file is read again.
  if (hazirBolum && hazirBolum->kaynak == kaynak) {
    kapsul = std::move(hazirBolum->kapsul);
  } else {
    kapsul = bolumuOku(kaynak);
  }
  // Dropped even when it was not used: its records may have been moved out, and a later load must
  // not take them for a level.
  hazirBolum.reset();
  nesneler = std::move(kapsul.bolumNesneleriListesi);
}

void BolumlerYonetimi::NesneleriOlustur() {
  engine::World& w = world();
  engine::Resources* kaynaklar = resourcesOf(w);
  const std::string kaynak = BolumKaynagi(bolumNo);
  // Checked here as well because BolumXMLYukle may have read the file afresh without a check. The
  // loop below uses `kaynaklar`, the template and the record's names without testing them; this
  // call throws if there is no resource store.
  kayitlariDenetle(nesneler, kaynak);
  const bool video = oyunYonetimi && oyunYonetimi->videoBolumler;
  engine::GameObject* son = nullptr;
  // Records come in runs under one parent: it is looked up by name once per run.
  const std::string* ebeveynAdi = nullptr;
  engine::GameObject* ebeveyn = nullptr;
  for (size_t i = 0; i < nesneler.size(); ++i) {
    const NesneVerileri& k = nesneler[i];
    const engine::Template* sablon = kaynaklar->findTemplate(*k.isim);
    // Parents A, A, B, A cost three lookups. The kept pointer refers into `nesneler`, which must
    // not change during the loop.
    if (!ebeveynAdi || *ebeveynAdi != *k.ebeveyn) {
      ebeveyn = w.find(*k.ebeveyn);
      ebeveynAdi = &*k.ebeveyn;
    }
    if (!ebeveyn)
      throw BolumYuklemeHatasi(
          fmt::format("{}: object {} ({}): no object named \"{}\"", kaynak, i + 1, *k.isim, *k.ebeveyn));
    engine::GameObject& o = kaynaklar->instantiate(w, *sablon, ebeveyn, {k.pozX, k.pozY, k.pozZ},
                                                   engine::quatFromEuler({k.rotX, k.rotY, k.rotZ}));
    // Named as the template names its root, without the folder it is kept in.
    const std::string_view isim = *k.isim;
    // "Props/Tas" becomes "Tas". Without a slash, rfind gives npos, and adding 1 wraps it to 0,
    // which keeps the whole name.
    o.setName(std::string(isim.substr(isim.rfind('/') + 1)));
    if (bolumturu == BolumTurleri::Boss) {
      if (auto* c = o.getComponent<BossCanavar>()) {
        canavar = c;
        // The alternative set gives every boss 3. In the standard set level 4 gives 1, level 9
        // gives 2 and any other level 3.
        c->canAdedi = video ? 3 : bolumNo == 4 ? 1 : bolumNo == 9 ? 2 : 3;
      }
    }
    if (auto* p = o.getComponent<Platform>()) {
      // ZeminleriAyarla subtracts this from the length of the level, so it has to be read before
      // the call below. If several platforms are marked as the finish, the last one counts.
      if (p->bitisMi) bitisnesnemesafe = static_cast<float>(p->mesafe);
      // Only the component is removed; the placed object stays. Its data has been read by now.
      w.destroy(*p);
    }
    if (auto* b = o.getComponent<BolumNesnesi>()) w.destroy(*b);
    o.setLocalScale({k.SkalaX, k.SkalaY, k.SkalaZ});
    son = &o;
  }
  // The object of the last record becomes the finish object, so the order of records in the file
  // matters. A level without records leaves it empty.
  if (zeminYonetimi) zeminYonetimi->bitisnesnesi = son;
  ZeminleriAyarla();
}

void BolumlerYonetimi::ZeminleriAyarla() {
  const auto& renkler = zeminRenkleri();
  // An empty colour list gives group 0 and a null pair for the painting call, so the list is never
  // indexed.
  renkgrup = renkler.empty() ? 0 : world().random().R(0, static_cast<int>(renkler.size()));
  const std::vector<ZeminBlok*> bloklar =
      ZeminleriSiralaVeBoya(world(), renkler.empty() ? nullptr : &renkler[static_cast<size_t>(renkgrup)]);
  siralitumzeminler = std::make_shared<ZeminListesi>(bloklar.begin(), bloklar.end());
  if (zeminYonetimi) {
    // Empties the old list for anyone still holding it, then shares the new one, so that later
    // changes through either manager show in both. Clearing after the assignment would empty the
    // new list.
    zeminYonetimi->tumzeminler->clear();
    zeminYonetimi->tumzeminler = siralitumzeminler;
  }
  sayac = static_cast<int>(bloklar.size());
  if (!bloklar.empty()) {
    const float oyuncuX = oyuncu ? oyuncu->gameObject().position().x : 0.0f;
    // The last block in sorted order marks the far end. With it at x 300, the player at 10 and a
    // finish distance of 20, `mesafe` is 270. Without blocks it keeps the 0 from Sifirla.
    mesafe = bloklar.back()->gameObject().position().x - oyuncuX - bitisnesnemesafe;
  }
  KameraDuzelt();
}

// Everything that holds on to the chef has to be pointed at the new one: the camera's target, the
// touch input and each listed zombie. Call it after any swap of the chef.
void BolumlerYonetimi::OyuncuDegisti() {
  oyuncu = world().findObjectOfType<Oyuncu>();
  if (kamera) kamera->hedef = oyuncu.get();
  ekranadokunmaYonetimi = world().findObjectOfType<EkranaDokunma>();
  if (ekranadokunmaYonetimi) ekranadokunmaYonetimi->OyuncuDegisti();
  for (Zombi* z : zombiler) z->OyuncuDegisti();
}

// ---------------------------------------------------------------------------------------------
// Camera and light

void BolumlerYonetimi::NormalBolumKameraVeIsikOdaklansin() {
  if (isik) isik->setLocalRotation(normalIsik);
  if (!kamera) return;
  kamera->OyuncuyaAyarla(normalKameraPoz, normalKameraAci);
  // Read back after the framing, because this is where Sifirla puts the camera at the next reset
  // of a level that is not a boss level.
  kameraPoz = kamera->gameObject().position();
  kamera->OffsetSifirla();
}

void BolumlerYonetimi::KameraVeIsikCanavaraOdaklansin() {
  if (isik) isik->setLocalEulerAngles(canavaIsik);
  if (!kamera) return;
  // Following is switched off so that the camera stays on the boss; KameraVeIsikOyuncuyaOdaklansin
  // switches it on again.
  kamera->takip = false;
  kamera->CanavaraAyarla(canavarKameraPoz, canavaKameraAci);
}

void BolumlerYonetimi::KameraVeIsikOyuncuyaOdaklansin() {
  // Touch input and light are handled before the camera test, so a scene without a camera still
  // gets both.
  if (uiYonetimi) uiYonetimi->EkranaDokunmayiAc();
  if (isik) isik->setLocalEulerAngles(oyuncuIsik);
  if (!kamera) return;
  kamera->OyuncuyaAyarla(oyuncuKameraPoz, oyuncuKameraAci);
  kameraPoz = kamera->gameObject().position();
  kamera->takip = true;
  kamera->OffsetSifirla();
}

void BolumlerYonetimi::KameraDuzelt() {
  // A set flag means that pull-back is in force. Clearing it before the camera is moved back by
  // the negated offset, (-10, 0, -40) for the default finish one, makes a second call harmless.
  // The two are tested separately because both can be in force at once.
  if (bitiskameragerialindi) {
    bitiskameragerialindi = false;
    if (kamera) kamera->KamerayiGeriAl(-bitisKameraGeri);
  }
  if (zombikameragerialindi) {
    zombikameragerialindi = false;
    if (kamera) kamera->KamerayiGeriAl(-zombiKameraGeri);
  }
}

}  // namespace game
