/*
 * Builds boss arenas and bonus courses from templates and writes them out as level files. For one
 * level number, start() or OzelBolumleriUret sets bolumNo, bolumAdi and xmlCihazYolu, after which
 * BolumOlustur picks the builder by level type and has the result saved. Both builders lay
 * platforms as a chain: Dogur places one and remembers it in doganSonPlatform, and the next takes
 * its X from that platform's position plus its mesafe. Whatever is to reach the file has to be a
 * child of `sahne`, which Kaydet empties after the write so that the next level starts from
 * nothing.
 */
#include "game/levels/boss_ve_bonus_olusturucu.h"

#include <algorithm>

#include <fmt/format.h>
#include <spdlog/spdlog.h>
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

// The chain of platforms cannot go on without a mesafe, so a template lacking Platform is a
// content error. The message quotes the object's name, which Dogur has set to the template's name
// by then.
const Platform& platformOf(const engine::GameObject& o) {
  const auto* p = o.getComponent<Platform>();
  if (!p) throw engine::ContentError(fmt::format("generator: template '{}' has no Platform", o.name()));
  return *p;
}

}  // namespace

// Both keys are optional: one left out keeps its default, level 0 or an empty template, and
// BossBolumOlustur passes over an entry without a template. An unknown key throws, so that a
// misspelt one is reported instead of ignored.
void readField(const nlohmann::json& v, BossVeBonusOlusturucu::bosssinif& out, engine::FieldContext& ctx) {
  if (!v.is_object()) throw engine::FieldError("expected {\"bossBolumNo\": level, \"ozelBoss\": template}");
  for (const auto& [anahtar, deger] : v.items()) {
    if (anahtar == "bossBolumNo") {
      engine::readField(deger, out.bossBolumNo, ctx);
    } else if (anahtar == "ozelBoss") {
      engine::readField(deger, out.ozelBoss, ctx);
    } else {
      throw engine::FieldError("a special boss has bossBolumNo and ozelBoss, not '" + anahtar + "'");
    }
  }
}

// These strings are the keys that scenes and the `alanlar` of OzelBolumleriUret use, so renaming
// one breaks existing content. The working state, such as bolumNo or platformHavuzu, is not
// registered.
void BossVeBonusOlusturucu::kaydet(engine::TypeRegistry& types) {
  using O = BossVeBonusOlusturucu;
  types.add<O>("BossVeBonusOlusturucu")
      .field("baslangicBolumNo", &O::baslangicBolumNo)
      .field("bitisBolumNo", &O::bitisBolumNo)
      .field("minPlatformSayisi", &O::minPlatformSayisi)
      .field("makPlatformSayisi", &O::makPlatformSayisi)
      .field("sahne", &O::sahne)
      .field("kayitKlasoru", &O::kayitKlasoru)
      .field("bonus", &O::bonus)
      .field("boss", &O::boss)
      .field("bossPlatformAdedi", &O::bossPlatformAdedi)
      .field("bossKonumuX", &O::bossKonumuX)
      .field("bossPlatformu", &O::bossPlatformu)
      .field("ozelBosslar", &O::ozelBosslar)
      .field("bosslar", &O::bosslar)
      .field("merdivenPlatformAdedi", &O::merdivenPlatformAdedi)
      .field("inisMerdiven", &O::inisMerdiven)
      .field("cikisMerdiven", &O::cikisMerdiven)
      .field("inisMinimumMesafe", &O::inisMinimumMesafe)
      .field("inisMaksimumMesafe", &O::inisMaksimumMesafe)
      .field("cikisMinimumMesafe", &O::cikisMinimumMesafe)
      .field("cikisMaksimumMesafe", &O::cikisMaksimumMesafe)
      .field("boslukAdedi", &O::boslukAdedi)
      .field("paraPlatformAdedi", &O::paraPlatformAdedi)
      .field("baslangicPlatformu", &O::baslangicPlatformu)
      .field("bitisPlatformlari", &O::bitisPlatformlari)
      .field("boslukPlatformlari", &O::boslukPlatformlari)
      .field("paraPlatformlar", &O::paraPlatformlar);
}

BolumTurleri BossVeBonusOlusturucu::BolumTuruNedir(int blm) {
  const BolumTurleri tur = standartBolumTuru(blm);
  spdlog::info("{} {} Bölüm", blm, adi(tur));
  return tur;
}

// Looks at neighbouring pairs from index 1 on, so an empty or one-element order passes. Para,
// Bosluk, Para, Bosluk is accepted; Para, Bosluk, Bosluk fails at i = 2.
bool BossVeBonusOlusturucu::DizilimKabulEdilir(std::span<const turler> dizilim) {
  for (size_t i = 1; i < dizilim.size(); ++i) {
    if (dizilim[i - 1] == turler::Bosluk && dizilim[i] == turler::Bosluk) return false;
  }
  return true;
}

std::filesystem::path BossVeBonusOlusturucu::Klasor() const {
  if (!kayitKlasoru.empty()) return kayitKlasoru;
  const engine::Resources* kaynaklar = resourcesOf(world());
  if (!kaynaklar) throw engine::ContentError("generator: no folder to write levels to");
  return kaynaklar->contentDir() / "Resources" / "BolumlerXML";
}

// Both ends of the range are included, and an end below the start builds nothing. The three
// members have to be set before BolumOlustur, which takes no arguments and reads them.
void BossVeBonusOlusturucu::start() {
  for (int n = baslangicBolumNo; n <= bitisBolumNo; ++n) {
    bolumNo = n;
    bolumAdi = fmt::format("Bolum{}.xml", n);
    xmlCihazYolu = Klasor() / bolumAdi;
    BolumOlustur();
  }
}

void BossVeBonusOlusturucu::BolumOlustur() {
  const BolumTurleri tur = BolumTuruNedir(bolumNo);
  if (tur == BolumTurleri::Boss && boss) {
    BossBolumOlustur();
    Kaydet();
  } else if (tur == BolumTurleri::Bonus && bonus) {
    BonusBolumOlustur();
    Kaydet();
  }
}

// The drawn numbers are indices into `platformlar`. Each pool entry keeps its kind beside the
// template, because DizilimKabulEdilir and the height steps have to tell gaps from coin platforms.
void BossVeBonusOlusturucu::HavuzaEkle(turler tur, int adet, std::span<const engine::TemplateRef> platformlar) {
  for (const int i : RastgelePlatformSec(adet, platformlar)) {
    platformHavuzu.push_back({tur, platformlar[static_cast<size_t>(i)]});
  }
}

std::vector<int> BossVeBonusOlusturucu::RastgelePlatformSec(int secilecekadet,
                                                            std::span<const engine::TemplateRef> kullanilabilirliste) {
  // A count of zero or less leaves the random stream untouched and allows an empty list, which
  // BonusAyarlariniDenetle also accepts for such a count.
  if (secilecekadet <= 0) return {};
  // The game:: prefix is needed: without it the name would find this member function, which hides
  // the free one.
  return game::RastgelePlatformSec(world().random(), secilecekadet, static_cast<int>(kullanilabilirliste.size()));
}

std::vector<int> BossVeBonusOlusturucu::RastgeleBenzersizSayilar(int adet1, int adet2) {
  return game::RastgeleBenzersizSayilar(world().random(), adet1, adet2);
}

engine::GameObject& BossVeBonusOlusturucu::Dogur(const engine::Template& sablon, glm::vec3 poz) {
  engine::Resources* kaynaklar = resourcesOf(world());
  if (!kaynaklar) throw engine::ContentError("generator: no resource store");
  engine::GameObject& o = kaynaklar->instantiate(world(), sablon, &gameObject(), poz, sablon.root().rotation);
  o.setName(sablon.name());  // the level file records the name, by which the game loads the template
  // Called for its check alone: a template without Platform throws here, before it becomes the
  // platform from which the next position is worked out.
  platformOf(o);
  o.setParent(sahne.get(), true);
  doganSonPlatform = &o;
  return o;
}

// Runs before anything is drawn or placed, so that the drawing and dereferencing in
// BonusBolumOlustur can rely on these settings.
void BossVeBonusOlusturucu::BonusAyarlariniDenetle() const {
  const auto hata = [this](std::string_view neden) {
    return engine::ContentError(fmt::format("generator, {}: {}", bolumAdi, neden));
  };
  if (!sahne) throw hata("no level root (sahne)");
  if (minPlatformSayisi < 1 || makPlatformSayisi < minPlatformSayisi) throw hata("a bad range of platform counts");
  // Step positions are drawn from platformAdedi places, and platformAdedi may be as low as
  // minPlatformSayisi. With a minimum of 7, eight step positions would not fit the shortest
  // course.
  if (merdivenPlatformAdedi > minPlatformSayisi) throw hata("more step positions than minPlatformSayisi");
  if (!baslangicPlatformu) throw hata("no start platform");
  if (bitisPlatformlari.empty() || std::ranges::any_of(bitisPlatformlari, [](const auto& t) { return !t; }))
    throw hata("no end platforms");
  const auto bos = [](const std::vector<engine::TemplateRef>& l) {
    return l.empty() || std::ranges::any_of(l, [](const auto& t) { return !t; });
  };
  if (paraPlatformAdedi > 0 && bos(paraPlatformlar)) throw hata("coin platforms counted but none given");
  if (boslukAdedi > 0 && bos(boslukPlatformlari)) throw hata("gaps counted but none given");
  // A course takes its platforms from the pool, so the pool must cover the longest one. Eight coin
  // platforms and two gaps suffice for a maximum of 10 but not 11. A negative count adds nothing
  // to the pool and is counted as zero here.
  if (std::max(paraPlatformAdedi, 0) + std::max(boslukAdedi, 0) < makPlatformSayisi)
    throw hata("a pool smaller than makPlatformSayisi");
}

// First settles the whole order as numbers, then places objects, so a rejected order costs no
// spawning. The pool is drawn once; the retries below reorder that same pool.
void BossVeBonusOlusturucu::BonusBolumOlustur() {
  BonusAyarlariniDenetle();
  // The pool is a member, and entries from an earlier bonus level would otherwise mix into this
  // one.
  platformHavuzu.clear();
  HavuzaEkle(turler::Para, paraPlatformAdedi, paraPlatformlar);
  HavuzaEkle(turler::Bosluk, boslukAdedi, boslukPlatformlari);

  engine::Random& random = world().random();
  const int havuz = static_cast<int>(platformHavuzu.size());
  std::vector<turler> dizilim;
  bool kabul = false;
  // A try redraws the length, the order and the step positions together. The cap turns a pool with
  // too many gaps into an error instead of an endless loop.
  for (int deneme = 0; deneme < OtomatikBolumOlusturucu::kEnCokCekilis && !kabul; ++deneme) {
    // The upper bound of R is exclusive, hence the + 1: the defaults 7 and 10 give R(7, 11), a
    // length from 7 to 10.
    platformAdedi = random.R(minPlatformSayisi, makPlatformSayisi + 1);
    // Two different index spaces: rastgeleDizilim holds indices into platformHavuzu, while
    // rastgeleMerdivenPlatformlarListesi holds places along the course, compared with `i` below.
    rastgeleDizilim = RastgeleBenzersizSayilar(havuz, platformAdedi);
    rastgeleMerdivenPlatformlarListesi = RastgeleBenzersizSayilar(platformAdedi, merdivenPlatformAdedi);
    dizilim.clear();
    for (const int i : rastgeleDizilim) dizilim.push_back(platformHavuzu[static_cast<size_t>(i)].tur);
    kabul = DizilimKabulEdilir(dizilim);
  }
  if (!kabul) throw engine::ContentError(fmt::format("generator, {}: the pool admits no bonus course", bolumAdi));

  // The start platform also sets doganSonPlatform, which the loop dereferences on its first turn.
  Dogur(*baslangicPlatformu.target, {0, 0, 0});
  for (int i = 0; i < platformAdedi; ++i) {
    const engine::GameObject& son = *doganSonPlatform;
    const glm::vec3 p = son.position();
    const int m = platformOf(son).mesafe;
    const platformsinif& giris = platformHavuzu[static_cast<size_t>(rastgeleDizilim[static_cast<size_t>(i)])];
    float y = p.y;
    const bool basamakYeri =
        std::ranges::find(rastgeleMerdivenPlatformlarListesi, i) != rastgeleMerdivenPlatformlarListesi.end();
    // A step that falls on a gap is dropped, not moved to another place, so a course can have
    // fewer steps than merdivenPlatformAdedi.
    if (basamakYeri && giris.tur != turler::Bosluk) {
      // Lambdas, so that a number is drawn for the chosen direction alone. Computing both heights
      // up front would use up an extra draw and change the rest of the course for the same seed.
      const auto inis = [&] { return p.y - random.U(inisMinimumMesafe, inisMaksimumMesafe); };
      const auto cikis = [&] { return p.y + random.U(cikisMinimumMesafe, cikisMaksimumMesafe); };
      if (inisMerdiven && cikisMerdiven) {
        y = random.R(0, 2) == 1 ? inis() : cikis();
      } else if (inisMerdiven) {
        y = inis();
      } else if (cikisMerdiven) {
        y = cikis();
      }
    }
    // Height carries over from the last platform. From x 20, y 0 with mesafe 12 and a step down of
    // 2, this one lands at x 32, y -2, and the next stays at -2 unless it steps too.
    Dogur(*giris.platform.target, {p.x + static_cast<float>(m), y, p.z});
  }
  const engine::GameObject& son = *doganSonPlatform;
  const glm::vec3 p = son.position();
  const auto secim = static_cast<size_t>(random.R(0, static_cast<int>(bitisPlatformlari.size())));
  Dogur(*bitisPlatformlari[secim].target, {p.x + static_cast<float>(platformOf(son).mesafe), p.y, p.z});
}

// Lays a flat row of one arena template and then puts the bosses in. All the checks come before
// the first spawn.
void BossVeBonusOlusturucu::BossBolumOlustur() {
  if (!sahne) throw engine::ContentError(fmt::format("generator, {}: no level root (sahne)", bolumAdi));
  if (!bossPlatformu) throw engine::ContentError(fmt::format("generator, {}: no arena platform", bolumAdi));
  if (bolumNo >= 50 && (bosslar.empty() || std::ranges::any_of(bosslar, [](const auto& t) { return !t; })))
    throw engine::ContentError(fmt::format("generator, {}: no bosses to draw from", bolumAdi));
  // This first platform is not part of bossPlatformAdedi. With a mesafe of 50 and a count of 3,
  // the row stands at x -100, -50, 0 and 50.
  Dogur(*bossPlatformu.target, {-100, 0, 0});
  for (int i = 0; i < bossPlatformAdedi; ++i) {
    const engine::GameObject& son = *doganSonPlatform;
    const glm::vec3 p = son.position();
    Dogur(*bossPlatformu.target, {p.x + static_cast<float>(platformOf(son).mesafe), p.y, p.z});
  }

  std::vector<const engine::Template*> secilen;
  // Below 50 the bosses are those bound to this number: several entries may match, and with none
  // the arena stays without a boss. From 50 on exactly one is drawn from `bosslar`, which is why
  // that list is checked for those levels alone.
  if (bolumNo < 50) {
    for (const bosssinif& b : ozelBosslar) {
      if (b.bossBolumNo == bolumNo && b.ozelBoss) secilen.push_back(b.ozelBoss.target);
    }
  } else {
    secilen.push_back(bosslar[static_cast<size_t>(world().random().R(0, static_cast<int>(bosslar.size())))].target);
  }
  // Needs no null check, since Dogur has already thrown if there is no resource store.
  engine::Resources* kaynaklar = resourcesOf(world());
  for (const engine::Template* sablon : secilen) {
    engine::GameObject& o = kaynaklar->instantiate(world(), *sablon, &gameObject());
    o.setName(sablon->name());
    // The boss is saved as a level object like the platforms, whether or not its template says so.
    if (!o.getComponent<BolumNesnesi>()) o.addComponent<BolumNesnesi>();
    const glm::vec3 p = o.position();
    o.setPosition({bossKonumuX, p.y, p.z});
    o.setLocalRotation(sablon->root().rotation);
    // Only the root's children are saved: the boss joins them to reach the level file.
    o.setParent(sahne.get(), true);
  }
}

// Emptying comes after the write because the shared save list points into the scene's objects.
// SahneyiKaydet has cleared that list by the time it returns, so no pointer to a destroyed record
// remains.
void BossVeBonusOlusturucu::Kaydet() {
  if (!sahne) throw engine::ContentError("generator: no level root (sahne) to save");
  KaydetYukleYonetimi::SahneyiKaydet(*sahne, xmlCihazYolu);
  spdlog::info("{} Kaydedildi.", bolumAdi);
  SahneyiBosalt();
}

void BossVeBonusOlusturucu::SahneyiBosalt() {
  if (!sahne) return;
  engine::GameObject& gecici = world().createObject("Silinecek");
  // A copy, because setParent changes the child list that the loop would otherwise be walking.
  const std::vector<engine::GameObject*> cocuklar(sahne->children().begin(), sahne->children().end());
  for (engine::GameObject* c : cocuklar) c->setParent(&gecici, true);
  world().destroyImmediate(gecici);
  // The platform it referred to belonged to the level just removed.
  doganSonPlatform = nullptr;
}

// Runs the generator without an authoring scene: a temporary root and generator object serve the
// whole range and are destroyed at the end.
std::vector<std::filesystem::path> OzelBolumleriUret(const UretimDunyasi& u, const nlohmann::json& alanlar, int from,
                                                     int to, const std::filesystem::path& klasor) {
  nlohmann::json bilesen = alanlar;
  bilesen["type"] = "BossVeBonusOlusturucu";
  const engine::Template& sablon =
      u.resources.addTemplate("uretim/BossVeBonusOlusturucu", {{"name", "Uretici"}, {"components", {bilesen}}});
  engine::GameObject& kok = u.world.spawn("Platformlar");
  engine::GameObject& uretici = u.resources.instantiate(u.world, sablon);
  auto& o = *uretici.getComponent<BossVeBonusOlusturucu>();
  o.sahne = &kok;
  std::vector<std::filesystem::path> yazilanlar;
  for (int n = from; n <= to; ++n) {
    const BolumTurleri tur = standartBolumTuru(n);
    // The same condition as in BolumOlustur, and the two must change together: otherwise the
    // returned list would name files that were not written.
    if (!(tur == BolumTurleri::Boss && o.boss) && !(tur == BolumTurleri::Bonus && o.bonus)) continue;
    // Seeding by number makes a level independent of the range: level 20 starts from the same seed
    // whether the run begins at 1 or at 20.
    u.world.random().reseed(BolumTohumu(u.seed, n));
    o.bolumNo = n;
    o.bolumAdi = fmt::format("Bolum{}.xml", n);
    o.xmlCihazYolu = klasor / o.bolumAdi;
    o.BolumOlustur();
    yazilanlar.push_back(o.xmlCihazYolu);
  }
  u.world.destroyImmediate(uretici);
  u.world.destroyImmediate(kok);
  return yazilanlar;
}

}  // namespace game
