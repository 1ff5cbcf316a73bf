/*
 * Builds random platform courses and saves them as numbered level XML files, for a generator
 * object in a scene or, through NormalBolumleriUret, for a range of level numbers. BolumOlustur
 * checks the settings, fills a pool of typed templates, draws a sequence from it until one passes
 * the neighbour rules, then lays that sequence end to end along x under sahne. The stages hand
 * their results on through members such as platformHavuzu, rastgeleDizilim and doganSonPlatform,
 * so they must run in that order. Random numbers come from the world's generator, which makes the
 * order of the draws part of the result. Saving is a separate step after building, and the root
 * has to be emptied before the next course is built.
 */
#include "game/levels/otomatik_bolum_olusturucu.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/scene/resources.h"
#include "game/common/game_services.h"
#include "game/levels/bolum_nesnesi.h"
#include "game/levels/kaydet_yukle_yonetimi.h"
#include "game/levels/platform.h"

namespace game {

namespace {

using Tur = OtomatikBolumOlusturucu::turler;

// Matches the pair in either order, which keeps the neighbour rules symmetric.
bool ikisi(Tur a, Tur b, Tur x, Tur y) { return (a == x && b == y) || (a == y && b == x); }

// Tells whether two types are barred from standing next to each other. Basamak beside Diken or
// Duvar is allowed; a type not named here, such as Para or BuzKup, may stand beside anything,
// itself included.
bool yanYanaOlamaz(Tur a, Tur b) {
  if (a == b && (a == Tur::Bosluk || a == Tur::Diken || a == Tur::Duvar || a == Tur::Basamak)) return true;
  return ikisi(a, b, Tur::Diken, Tur::Bosluk) || ikisi(a, b, Tur::Duvar, Tur::Bosluk) ||
         ikisi(a, b, Tur::Diken, Tur::Duvar) || ikisi(a, b, Tur::Basamak, Tur::Bosluk);
}

// The layout needs the length and stair flags of each platform, so a template without the
// component stops generation here with its name in the message.
const Platform& platformOf(const engine::GameObject& o) {
  const auto* p = o.getComponent<Platform>();
  if (!p) throw engine::ContentError(fmt::format("generator: template '{}' has no Platform", o.name()));
  return *p;
}

// Where the platform after `o` starts: its height, or half its length lower after stairs down.
// The empty and end platforms follow the stairs too, or they would hang at the stairs' top.
float sonrakiYukseklik(const engine::GameObject& o, const Platform& p) {
  // The halving comes before the cast, so with a whole-number mesafe of 5 the drop is 2, not 2.5.
  return p.asagiMerdiven ? o.position().y - static_cast<float>(p.mesafe / 2) : o.position().y;
}

}  // namespace

// Draws adet2 different numbers from 0 to adet1 - 1, in random order, by removing each pick from
// the candidates. With 5 candidates and k = 1 twice, the first pick is 1, leaving 0, 2, 3, 4, and
// the second is 2.
std::vector<int> RastgeleBenzersizSayilar(engine::Random& random, int adet1, int adet2) {
  if (adet2 <= 0) return {};
  // Without this the candidates would run out midway and the index would point into an empty list.
  // It also stops a negative adet1 before the cast to size_t.
  if (adet2 > adet1) throw std::invalid_argument(fmt::format("{} distinct numbers out of {}", adet2, adet1));
  std::vector<int> adaylar(static_cast<size_t>(adet1));
  std::iota(adaylar.begin(), adaylar.end(), 0);
  std::vector<int> sonuc;
  sonuc.reserve(static_cast<size_t>(adet2));
  for (int i = 0; i < adet2; ++i) {
    const auto k = static_cast<size_t>(random.R(0, static_cast<int>(adaylar.size())));
    sonuc.push_back(adaylar[k]);
    adaylar.erase(adaylar.begin() + static_cast<std::ptrdiff_t>(k));
  }
  return sonuc;
}

// Picks template indices with as little repetition as possible. When more are wanted than exist,
// each template comes once in random order and the rest are free repeats: 7 out of 3 gives a
// shuffle of 0, 1, 2 followed by 4 independent draws.
std::vector<int> RastgelePlatformSec(engine::Random& random, int secilecekadet, int boyut) {
  if (boyut >= secilecekadet) return RastgeleBenzersizSayilar(random, boyut, secilecekadet);
  if (boyut <= 0) throw std::invalid_argument(fmt::format("{} templates out of an empty list", secilecekadet));
  std::vector<int> sonuc = RastgeleBenzersizSayilar(random, boyut, boyut);
  for (int i = boyut; i < secilecekadet; ++i) sonuc.push_back(random.R(0, boyut));
  return sonuc;
}

// Overwrites just the settings whose keys are present; the others keep the value `out` came in
// with.
void readField(const nlohmann::json& v, OtomatikBolumOlusturucu::ayarsinif& out, engine::FieldContext& ctx) {
  if (!v.is_object()) throw engine::FieldError("expected the generator's settings as an object");
  using A = OtomatikBolumOlusturucu::ayarsinif;
  // Maps each JSON key to its member. A new count needs a row here, or its key is refused as
  // unknown below.
  static constexpr std::pair<std::string_view, int A::*> sayilar[] = {
      {"merdivenPlatformAdedi", &A::merdivenPlatformAdedi},
      {"boslukAdedi", &A::boslukAdedi},
      {"dikenAdedi", &A::dikenAdedi},
      {"duvarPlatformAdedi", &A::duvarPlatformAdedi},
      {"engelPlatformAdedi", &A::engelPlatformAdedi},
      {"voxelPlatformAdedi", &A::voxelPlatformAdedi},
      {"ucdPlatformAdedi", &A::ucdPlatformAdedi},
      {"bonusPlatformAdedi", &A::bonusPlatformAdedi},
      {"paraPlatformAdedi", &A::paraPlatformAdedi},
      {"buzKupPlatformAdedi", &A::buzKupPlatformAdedi},
      {"hareketliNesneliPlatformAdedi", &A::hareketliNesneliPlatformAdedi},
      {"kadinPlatformAdedi", &A::kadinPlatformAdedi},
      {"basamakPlatformAdedi", &A::basamakPlatformAdedi},
      {"hareketliDuvarPlatformAdedi", &A::hareketliDuvarPlatformAdedi},
  };
  static constexpr std::pair<std::string_view, float A::*> mesafeler[] = {
      {"inisMinimumMesafe", &A::inisMinimumMesafe},
      {"inisMaksimumMesafe", &A::inisMaksimumMesafe},
      {"cikisMinimumMesafe", &A::cikisMinimumMesafe},
      {"cikisMaksimumMesafe", &A::cikisMaksimumMesafe},
  };
  for (const auto& [anahtar, deger] : v.items()) {
    if (anahtar == "inisMerdiven") {
      engine::readField(deger, out.inisMerdiven, ctx);
      continue;
    }
    if (anahtar == "cikisMerdiven") {
      engine::readField(deger, out.cikisMerdiven, ctx);
      continue;
    }
    if (auto s = std::ranges::find(sayilar, anahtar, [](const auto& p) { return p.first; }); s != std::end(sayilar)) {
      engine::readField(deger, out.*(s->second), ctx);
      continue;
    }
    if (auto m = std::ranges::find(mesafeler, anahtar, [](const auto& p) { return p.first; });
        m != std::end(mesafeler)) {
      engine::readField(deger, out.*(m->second), ctx);
      continue;
    }
    // A misspelt key is an error, since ignoring it would quietly leave a count at its old value.
    throw engine::FieldError("the generator's settings have no '" + anahtar + "'");
  }
}

// Registers the names under which content files set the fields. The type name must stay equal to
// the "type" that NormalBolumleriUret writes into its template.
void OtomatikBolumOlusturucu::kaydet(engine::TypeRegistry& types) {
  using O = OtomatikBolumOlusturucu;
  types.add<O>("OtomatikBolumOlusturucu")
      .field("baslangicBolumNo", &O::baslangicBolumNo)
      .field("minPlatformSayisi", &O::minPlatformSayisi)
      .field("makPlatformSayisi", &O::makPlatformSayisi)
      .field("sahne", &O::sahne)
      .field("kayitKlasoru", &O::kayitKlasoru)
      .field("ayarlar", &O::ayarlar)
      .field("baslangicPlatformu", &O::baslangicPlatformu)
      .field("bitisPlatformlari", &O::bitisPlatformlari)
      .field("buzKupuPlatformlari", &O::buzKupuPlatformlari)
      .field("boslukPlatformlari", &O::boslukPlatformlari)
      .field("dikenPlatformlari", &O::dikenPlatformlari)
      .field("duvarPlatformlari", &O::duvarPlatformlari)
      .field("engelPlatformlar", &O::engelPlatformlar)
      .field("voxelPlatformlar", &O::voxelPlatformlar)
      .field("ucdPlatformlar", &O::ucdPlatformlar)
      .field("bonusPlatformlar", &O::bonusPlatformlar)
      .field("paraPlatformlar", &O::paraPlatformlar)
      .field("hareketliNesneliPlatformlari", &O::hareketliNesneliPlatformlari)
      .field("kadinPlatformlari", &O::kadinPlatformlari)
      .field("basamakPlatformlari", &O::basamakPlatformlari)
      .field("hareketliDuvarPlatformlari", &O::hareketliDuvarPlatformlari)
      .field("bosPlatformEkle", &O::bosPlatformEkle)
      .field("bosPlatform", &O::bosPlatform)
      .method<&O::BolumOlustur>("BolumOlustur")
      .method<&O::YenidenOlustur>("YenidenOlustur")
      .method<&O::Kaydet>("Kaydet");
}

// Judges the drawn types alone; the start and end platforms are not part of the sequence. The last
// type is restricted because the end platform follows it, while the first may be of any type.
bool OtomatikBolumOlusturucu::DizilimKabulEdilir(std::span<const turler> dizilim) {
  if (dizilim.empty()) return true;
  const turler son = dizilim.back();
  if (son == turler::Bosluk || son == turler::Duvar || son == turler::BuzKup) return false;
  for (size_t i = 1; i < dizilim.size(); ++i) {
    if (yanYanaOlamaz(dizilim[i - 1], dizilim[i])) return false;
  }
  return true;
}

// Sets the number before building, because BolumOlustur takes the level's name and path from
// bolumNo.
void OtomatikBolumOlusturucu::start() {
  bolumNo = baslangicBolumNo;
  BolumOlustur();
}

// A folder set in kayitKlasoru wins, and then no resource store is needed for the path.
std::filesystem::path OtomatikBolumOlusturucu::Klasor() const {
  if (!kayitKlasoru.empty()) return kayitKlasoru;
  const engine::Resources* kaynaklar = resourcesOf(world());
  if (!kaynaklar) throw engine::ContentError("generator: no folder to write levels to");
  return kaynaklar->contentDir() / "Resources" / "BolumlerXML";
}

// Adds a course to whatever already hangs under sahne; YenidenOlustur is the variant that clears
// it first. Skipping a special number changes bolumNo itself, so Kaydet counts on from the number
// actually built.
void OtomatikBolumOlusturucu::BolumOlustur() {
  // No two special levels stand side by side, so one step always reaches a normal number.
  if (BolumTuruNedir(bolumNo) != BolumTurleri::Normal) ++bolumNo;
  bolumAdi = fmt::format("Bolum{}.xml", bolumNo);
  xmlCihazYolu = Klasor() / bolumAdi;
  // Runs after bolumAdi is set, as its messages quote that name, and before anything is spawned,
  // so bad settings leave the scene as it was.
  AyarlariDenetle();
  HavuzuDoldur();
  Ciz();
  Diz();
  bolumYazisi = bolumAdi + " Oluşturuldu.";
}

void OtomatikBolumOlusturucu::YenidenOlustur() {
  SahneyiBosalt();
  BolumOlustur();
}

// Writes to the path that the last BolumOlustur set, so a course must have been built first. The
// number moves on after the write, so a save that throws leaves bolumNo on the same level.
void OtomatikBolumOlusturucu::Kaydet() {
  if (!sahne) throw engine::ContentError("generator: no level root (sahne) to save");
  KaydetYukleYonetimi::SahneyiKaydet(*sahne, xmlCihazYolu);
  bolumYazisi = bolumAdi + " Kaydedildi.";
  ++bolumNo;
}

// Adds one pool entry for each unit of the count, so a count of 4 with 2 templates gives 4
// entries, each template appearing at least once.
void OtomatikBolumOlusturucu::HavuzaEkle(turler tur, int adet, std::span<const engine::TemplateRef> platformlar) {
  for (const int i : RastgelePlatformSec(adet, platformlar)) {
    platformHavuzu.push_back({tur, platformlar[static_cast<size_t>(i)]});
  }
}

// Draws from the world's generator, the one NormalBolumleriUret reseeds, so the picks repeat for
// the same seed and settings.
std::vector<int> OtomatikBolumOlusturucu::RastgelePlatformSec(
    int secilecekadet, std::span<const engine::TemplateRef> kullanilabilirliste) {
  if (secilecekadet <= 0) return {};
  return game::RastgelePlatformSec(world().random(), secilecekadet, static_cast<int>(kullanilabilirliste.size()));
}

std::vector<int> OtomatikBolumOlusturucu::RastgeleBenzersizSayilar(int adet1, int adet2) {
  return game::RastgeleBenzersizSayilar(world().random(), adet1, adet2);
}

// Establishes what the later stages take for granted: set references, non-empty lists, and counts
// large enough for the distinct draws in Ciz.
void OtomatikBolumOlusturucu::AyarlariDenetle() const {
  const auto hata = [this](std::string_view neden) {
    return engine::ContentError(fmt::format("generator, {}: {}", bolumAdi, neden));
  };
  if (!sahne) throw hata("no level root (sahne)");
  if (minPlatformSayisi < 1) throw hata("minPlatformSayisi must be at least 1");
  if (makPlatformSayisi < minPlatformSayisi) throw hata("makPlatformSayisi is below minPlatformSayisi");
  // Ciz picks distinct step positions out of platformAdedi, which may be as low as the minimum.
  // With 8 steps and a minimum of 6, a draw of 6 platforms would have too few positions.
  if (ayarlar.merdivenPlatformAdedi > minPlatformSayisi) throw hata("more step positions than minPlatformSayisi");
  if (!baslangicPlatformu) throw hata("no start platform");
  if (bitisPlatformlari.empty() || std::ranges::any_of(bitisPlatformlari, [](const auto& t) { return !t; }))
    throw hata("no end platforms");
  if (bosPlatformEkle && !bosPlatform) throw hata("bosPlatformEkle without bosPlatform");
  const auto& a = ayarlar;
  // Must list the same families as HavuzuDoldur, because the sum below stands for the size of the
  // pool built there.
  const std::pair<int, const std::vector<engine::TemplateRef>*> aileler[] = {
      {a.voxelPlatformAdedi, &voxelPlatformlar},
      {a.ucdPlatformAdedi, &ucdPlatformlar},
      {a.bonusPlatformAdedi, &bonusPlatformlar},
      {a.engelPlatformAdedi, &engelPlatformlar},
      {a.paraPlatformAdedi, &paraPlatformlar},
      {a.buzKupPlatformAdedi, &buzKupuPlatformlari},
      {a.hareketliNesneliPlatformAdedi, &hareketliNesneliPlatformlari},
      {a.kadinPlatformAdedi, &kadinPlatformlari},
      {a.duvarPlatformAdedi, &duvarPlatformlari},
      {a.basamakPlatformAdedi, &basamakPlatformlari},
      {a.boslukAdedi, &boslukPlatformlari},
      {a.dikenAdedi, &dikenPlatformlari},
      {a.hareketliDuvarPlatformAdedi, &hareketliDuvarPlatformlari},
  };
  int havuz = 0;
  for (const auto& [adet, liste] : aileler) {
    if (adet <= 0) continue;
    havuz += adet;
    if (liste->empty() || std::ranges::any_of(*liste, [](const auto& t) { return !t; }))
      throw hata("a family with a count has no templates");
  }
  // A course uses each pool entry at most once, so the pool has to cover the longest course that
  // may be drawn.
  if (havuz < makPlatformSayisi)
    throw hata(fmt::format("a pool of {} for up to {} platforms", havuz, makPlatformSayisi));
}

// The order of these calls fixes both the pool indices and the use of random numbers. Reordering
// them gives different levels for the same seed.
void OtomatikBolumOlusturucu::HavuzuDoldur() {
  platformHavuzu.clear();
  const auto& a = ayarlar;
  HavuzaEkle(turler::Voxel, a.voxelPlatformAdedi, voxelPlatformlar);
  HavuzaEkle(turler::UcD, a.ucdPlatformAdedi, ucdPlatformlar);
  HavuzaEkle(turler::Bonus, a.bonusPlatformAdedi, bonusPlatformlar);
  HavuzaEkle(turler::Engel, a.engelPlatformAdedi, engelPlatformlar);
  HavuzaEkle(turler::Para, a.paraPlatformAdedi, paraPlatformlar);
  HavuzaEkle(turler::BuzKup, a.buzKupPlatformAdedi, buzKupuPlatformlari);
  HavuzaEkle(turler::HareketliNesneli, a.hareketliNesneliPlatformAdedi, hareketliNesneliPlatformlari);
  HavuzaEkle(turler::Kadin, a.kadinPlatformAdedi, kadinPlatformlari);
  HavuzaEkle(turler::Duvar, a.duvarPlatformAdedi, duvarPlatformlari);
  HavuzaEkle(turler::Basamak, a.basamakPlatformAdedi, basamakPlatformlari);
  HavuzaEkle(turler::Bosluk, a.boslukAdedi, boslukPlatformlari);
  HavuzaEkle(turler::Diken, a.dikenAdedi, dikenPlatformlari);
  HavuzaEkle(turler::HareketliDuvar, a.hareketliDuvarPlatformAdedi, hareketliDuvarPlatformlari);
}

// Draws whole candidates and rejects those that break the rules: each try takes a new length,
// sequence and set of step positions, and the first accepted one stays in the members for Diz.
void OtomatikBolumOlusturucu::Ciz() {
  const int havuz = static_cast<int>(platformHavuzu.size());
  std::vector<turler> dizilim;
  for (int deneme = 0; deneme < kEnCokCekilis; ++deneme) {
    // The upper bound of R is exclusive, hence the + 1: limits of 6 and 8 call R(6, 9) and give 6,
    // 7 or 8.
    platformAdedi = world().random().R(minPlatformSayisi, makPlatformSayisi + 1);
    // These are distinct indices into platformHavuzu, not types, so a family's count is the most
    // it can contribute to one course.
    rastgeleDizilim = RastgeleBenzersizSayilar(havuz, platformAdedi);
    rastgeleMerdivenPlatformlarListesi = RastgeleBenzersizSayilar(platformAdedi, ayarlar.merdivenPlatformAdedi);
    dizilim.clear();
    for (const int i : rastgeleDizilim) dizilim.push_back(platformHavuzu[static_cast<size_t>(i)].tur);
    if (DizilimKabulEdilir(dizilim)) return;
  }
  throw engine::ContentError(
      fmt::format("generator, {}: no draw of {} passed the rules; the pool admits no course", bolumAdi, kEnCokCekilis));
}

// Spawns one platform, moves it under sahne and records it in doganSonPlatform, from which Diz
// works out the next position.
engine::GameObject& OtomatikBolumOlusturucu::PlatformDogur(const engine::Template& sablon, glm::vec3 poz) {
  engine::Resources* kaynaklar = resourcesOf(world());
  if (!kaynaklar) throw engine::ContentError("generator: no resource store");
  engine::GameObject& o = kaynaklar->instantiate(world(), sablon, &gameObject(), poz, sablon.root().rotation);
  o.setName(sablon.name());  // the level file records the name, by which the game loads the template
  // Called for its check alone: a template without a Platform throws before it goes under sahne.
  platformOf(o);
  o.setParent(sahne.get(), true);
  doganSonPlatform = &o;
  return o;
}

// Lays the course along x, each platform starting where the one before it ends: a start platform
// of length 10 at x = 0 puts the next at 10, and if that one is 6 long, the third at 16.
void OtomatikBolumOlusturucu::Diz() {
  engine::Random& random = world().random();
  PlatformDogur(*baslangicPlatformu.target, {0, 0, 0});
  const auto& a = ayarlar;
  for (int i = 0; i < platformAdedi; ++i) {
    // With bosPlatformEkle this is the empty platform laid last, so its length, height and stair
    // flags count here, not those of the drawn platform before it.
    const engine::GameObject& son = *doganSonPlatform;
    const Platform& sonP = platformOf(son);
    const glm::vec3 p = son.position();
    const int m = sonP.mesafe;
    const platformsinif& giris = platformHavuzu[static_cast<size_t>(rastgeleDizilim[static_cast<size_t>(i)])];

    const float y0 = sonrakiYukseklik(son, sonP);
    const float x = p.x + static_cast<float>(m);
    float y = y0;
    const bool basamakYeri =
        std::ranges::find(rastgeleMerdivenPlatformlarListesi, i) != rastgeleMerdivenPlatformlarListesi.end();
    // A step position that falls on one of these types, or right after stairs, is passed over
    // without a replacement, so a course may have fewer steps than merdivenPlatformAdedi.
    const bool basamaklanir = giris.tur != turler::Bosluk && giris.tur != turler::Diken &&
                              giris.tur != turler::Basamak && !sonP.asagiMerdiven && !sonP.yukariMerdiven;
    if (basamakYeri && basamaklanir) {
      // Kept as a lambda so that a random number is used up just when this branch is taken.
      const auto inis = [&] { return y0 - random.U(a.inisMinimumMesafe, a.inisMaksimumMesafe); };
      // An ice block never steps up: its zombie would wake below the course.
      const auto cikis = [&] {
        // The drop uses the descent distances even when inisMerdiven is off.
        return giris.tur == turler::BuzKup ? inis() : y0 + random.U(a.cikisMinimumMesafe, a.cikisMaksimumMesafe);
      };
      if (a.inisMerdiven && a.cikisMerdiven) {
        // R(0, 2) gives 0 or 1, an even choice between down and up.
        y = random.R(0, 2) == 1 ? inis() : cikis();
      } else if (a.inisMerdiven) {
        y = inis();
      } else if (a.cikisMerdiven) {
        y = cikis();
      }
    }
    engine::GameObject& yeni = PlatformDogur(*giris.platform.target, {x, y, p.z});
    const Platform& yeniP = platformOf(yeni);
    // Stairs up are raised by half their length, so their own height is that of their upper end
    // and the next platform can start level with it: y = 0 and a length of 10 put them at 5. The
    // flag is read from the spawned object, so the move comes after spawning.
    if (yeniP.yukariMerdiven) yeni.setPosition({x, y + static_cast<float>(yeniP.mesafe / 2), p.z});
    if (bosPlatformEkle) {
      // Read again after the possible raise; using y would hang the empty platform at the foot of
      // stairs up.
      const glm::vec3 q = yeni.position();
      PlatformDogur(*bosPlatform.target, {q.x + static_cast<float>(yeniP.mesafe), sonrakiYukseklik(yeni, yeniP), q.z});
    }
  }
  const engine::GameObject& son = *doganSonPlatform;
  const Platform& sonP = platformOf(son);
  const glm::vec3 p = son.position();
  // The end platform gets no random step and must be spawned last, since the last object placed in
  // a level is taken as its finish.
  const auto secim = static_cast<size_t>(random.R(0, static_cast<int>(bitisPlatformlari.size())));
  PlatformDogur(*bitisPlatformlari[secim].target,
                {p.x + static_cast<float>(sonP.mesafe), sonrakiYukseklik(son, sonP), p.z});
}

// Removes the platforms but keeps sahne itself, by moving them under a temporary object and
// destroying that at once.
void OtomatikBolumOlusturucu::SahneyiBosalt() {
  if (!sahne) return;
  engine::GameObject& gecici = world().createObject("Silinecek");
  // A copy is needed because setParent changes the list of children being walked.
  const std::vector<engine::GameObject*> cocuklar(sahne->children().begin(), sahne->children().end());
  for (engine::GameObject* c : cocuklar) c->setParent(&gecici, true);
  world().destroyImmediate(gecici);
  // The platform it pointed to has just been destroyed.
  doganSonPlatform = nullptr;
}

// Gives each level number its own seed for a given base seed. The arithmetic is unsigned, so
// overflow wraps in a defined way and the result is the same on each run.
std::uint64_t BolumTohumu(std::uint64_t seed, int bolumNo) {
  return seed * 0x9E3779B97F4A7C15ULL + static_cast<std::uint64_t>(bolumNo) * 0xBF58476D1CE4E5B9ULL;
}

// Builds and saves the normal levels from `from` to `to`, both included, and returns their paths
// in ascending order. Special numbers are skipped, and a `from` above `to` writes nothing.
std::vector<std::filesystem::path> NormalBolumleriUret(const UretimDunyasi& u, const nlohmann::json& alanlar, int from,
                                                       int to, const std::filesystem::path& klasor) {
  // Works on a copy, so setting the type leaves the caller's JSON unchanged.
  nlohmann::json bilesen = alanlar;
  bilesen["type"] = "OtomatikBolumOlusturucu";
  const engine::Template& sablon =
      u.resources.addTemplate("uretim/OtomatikBolumOlusturucu", {{"name", "Uretici"}, {"components", {bilesen}}});
  engine::GameObject& kok = u.world.spawn("Platformlar");
  engine::GameObject& uretici = u.resources.instantiate(u.world, sablon);
  auto& o = *uretici.getComponent<OtomatikBolumOlusturucu>();
  o.sahne = &kok;
  o.kayitKlasoru = klasor.string();
  std::vector<std::filesystem::path> yazilanlar;
  for (int n = from; n <= to; ++n) {
    if (OtomatikBolumOlusturucu::BolumTuruNedir(n) != BolumTurleri::Normal) continue;
    // Reseeding for each level makes its draws independent of the range: level 7 gets the same
    // seed from 5 to 9 as from 7 to 7.
    u.world.random().reseed(BolumTohumu(u.seed, n));
    // Set afresh on each pass, which overrides the increment made by Kaydet.
    o.bolumNo = n;
    o.BolumOlustur();
    o.Kaydet();
    // Without this the next file would also hold the platforms of this level.
    o.SahneyiBosalt();
    yazilanlar.push_back(o.xmlCihazYolu);
  }
  u.world.destroyImmediate(uretici);
  u.world.destroyImmediate(kok);
  return yazilanlar;
}

}  // namespace game
