/*
 * Tests the generator of normal levels from its parts up to its output: the rule that judges a
 * sequence of platform families, two random helpers, and whole courses written to level files and
 * read back. The Courses fixture feeds the generator small templates with known names and lengths,
 * so a saved record is enough to work out where the next platform must stand. Its settings builder
 * gives a valid configuration that tests then patch. One test drives the component itself through
 * start, regenerate and save.
 */
#include "game/levels/otomatik_bolum_olusturucu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/scene/resources.h"
#include "game/levels/kaydet_yukle_yonetimi.h"
#include "game/levels/level_file.h"
#include "tests/support/game_types.h"
#include "tests/support/temp_folder.h"

namespace game {
namespace {

using korvalen::test::gameTypes;
using korvalen::test::readFile;
using korvalen::test::TempFolder;
using nlohmann::json;
using Tur = OtomatikBolumOlusturucu::turler;

// ---- the draw's rules ----------------------------------------------------------------------

struct RuleCase {
  // Also becomes the test's name suffix, so it must be unique in the list and use only letters,
  // digits and underscores.
  const char* name;
  std::vector<Tur> dizilim;
  bool kabul;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class DrawRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(DrawRule, AcceptsOrRefusesTheSequence) {
  EXPECT_EQ(OtomatikBolumOlusturucu::DizilimKabulEdilir(GetParam().dizilim), GetParam().kabul);
}

constexpr Tur V = Tur::Voxel, G = Tur::Bosluk, S = Tur::Diken, W = Tur::Duvar, I = Tur::BuzKup, B = Tur::Basamak,
              C = Tur::Para, M = Tur::HareketliDuvar;

// The cases fix these rules: a sequence may not end on a gap, a wall or ice; gaps, spikes and
// walls may not touch one another in either order; a Basamak may not touch a gap. Repeating a
// family is refused for gaps, spikes, walls and Basamak but accepted for ice and moving walls. {G,
// V, G, V} passes because only neighbours count.
INSTANTIATE_TEST_SUITE_P(
    Generator, DrawRule,
    ::testing::Values(RuleCase{"Plain", {V, C, V}, true}, RuleCase{"EndsOnGap", {V, C, G}, false},
                      RuleCase{"EndsOnWall", {V, C, W}, false}, RuleCase{"EndsOnIce", {V, C, I}, false},
                      RuleCase{"EndsOnSpikes", {V, C, S}, true}, RuleCase{"EndsOnStep", {V, B}, true},
                      RuleCase{"TwoGaps", {G, G, V}, false}, RuleCase{"TwoSpikes", {S, S, V}, false},
                      RuleCase{"TwoWalls", {W, W, V}, false}, RuleCase{"TwoSteps", {B, B, V}, false},
                      RuleCase{"TwoIce", {I, I, V}, true}, RuleCase{"TwoMovingWalls", {M, M, V}, true},
                      RuleCase{"SpikesThenGap", {S, G, V}, false}, RuleCase{"GapThenSpikes", {G, S, V}, false},
                      RuleCase{"WallThenGap", {W, G, V}, false}, RuleCase{"GapThenWall", {G, W, V}, false},
                      RuleCase{"SpikesThenWall", {S, W, V}, false}, RuleCase{"WallThenSpikes", {W, S, V}, false},
                      RuleCase{"StepThenGap", {B, G, V}, false}, RuleCase{"GapThenStep", {G, B, V}, false},
                      RuleCase{"StepThenSpikes", {B, S, V}, true}, RuleCase{"GapApart", {G, V, G, V}, true},
                      RuleCase{"IceThenGap", {I, G, V}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RandomDraws, DistinctNumbersAndTemplatePicks) {
  engine::Random random(5);
  for (int i = 0; i < 50; ++i) {
    const auto sayilar = RastgeleBenzersizSayilar(random, 10, 7);
    ASSERT_EQ(sayilar.size(), 7u);
    EXPECT_EQ(std::set<int>(sayilar.begin(), sayilar.end()).size(), 7u);
    EXPECT_TRUE(std::ranges::all_of(sayilar, [](int s) { return s >= 0 && s < 10; }));
  }
  EXPECT_TRUE(RastgeleBenzersizSayilar(random, 3, 0).empty());
  EXPECT_TRUE(RastgeleBenzersizSayilar(random, 3, -2).empty());
  // Only 0, 1 and 2 exist here, so four different numbers cannot be drawn; the call must throw
  // rather than repeat one.
  EXPECT_THROW(RastgeleBenzersizSayilar(random, 3, 4), std::invalid_argument);

  // Two templates asked for five times: both once in some order, then three repeats.
  const auto secim = RastgelePlatformSec(random, 5, 2);
  ASSERT_EQ(secim.size(), 5u);
  EXPECT_THAT(std::vector<int>(secim.begin(), secim.begin() + 2), ::testing::UnorderedElementsAre(0, 1));
  EXPECT_TRUE(std::ranges::all_of(secim, [](int s) { return s == 0 || s == 1; }));
}

// ---- courses built in a world ------------------------------------------------------------

// A world with one small platform template per family, named after its family, so that a saved
// level tells which family each platform came from.
class Courses : public ::testing::Test {
 protected:
  Courses() {
    world.provide<engine::Resources>(&resources);
    // Two blocks of 5 make each of these 10 long. The stairs below get four blocks and are 20
    // long, so their rise or fall of half their length is 10.
    for (const char* name : {"Voxel", "UcD", "Bonus", "Engel", "Para", "Bosluk", "Diken", "BuzKup", "Hareketli",
                             "Kadin", "Duvar", "HareketliDuvar", "Bos", "Baslangic", "Bitis"})
      platform(name, 2);
    platform("Asagi", 4, {{"asagiMerdiven", true}});
    platform("Yukari", 4, {{"yukariMerdiven", true}});
  }

  // Registers a platform whose blocks sit at x = 0, 5, 10 and so on. The fields are taken by value
  // because the component type is written into them before they become the first component.
  void platform(const std::string& name, int blocks, json fields = json::object()) {
    json children = json::array();
    for (int i = 0; i < blocks; ++i)
      children.push_back({{"name", "Blok " + std::to_string(i)},
                          {"position", {5 * i, 0, 0}},
                          {"components", {{{"type", "ZeminBlok"}}}}});
    fields["type"] = "Platform";
    resources.addTemplate(
        name, {{"name", name}, {"components", {fields, {{"type", "BolumNesnesi"}}}}, {"children", children}});
  }

  // A generator whose every family has one template of its own and a count of one (steps two).
  json alanlar(json ayarlar = json::object()) const {
    // The ranges for steps down (1 to 2) and up (3 to 4) do not overlap, so a step drawn from the
    // wrong range is caught by its size.
    json a = {{"merdivenPlatformAdedi", 3}, {"inisMerdiven", true},    {"cikisMerdiven", true},
              {"inisMinimumMesafe", 1},     {"inisMaksimumMesafe", 2}, {"cikisMinimumMesafe", 3},
              {"cikisMaksimumMesafe", 4}};
    // These twelve counts of one and the two stairs below make a pool of 14 entries.
    for (const char* sayi :
         {"voxelPlatformAdedi", "ucdPlatformAdedi", "bonusPlatformAdedi", "engelPlatformAdedi", "paraPlatformAdedi",
          "boslukAdedi", "dikenAdedi", "buzKupPlatformAdedi", "hareketliNesneliPlatformAdedi", "kadinPlatformAdedi",
          "duvarPlatformAdedi", "hareketliDuvarPlatformAdedi"})
      a[sayi] = 1;
    a["basamakPlatformAdedi"] = 2;
    // Overrides only the keys that are given and leaves the other settings as set above. Keys
    // outside "ayarlar", such as minPlatformSayisi, have to be set on the returned object instead.
    a.merge_patch(ayarlar);
    return {{"baslangicPlatformu", "Baslangic"},
            {"bitisPlatformlari", {"Bitis"}},
            {"bosPlatform", "Bos"},
            {"voxelPlatformlar", {"Voxel"}},
            {"ucdPlatformlar", {"UcD"}},
            {"bonusPlatformlar", {"Bonus"}},
            {"engelPlatformlar", {"Engel"}},
            {"paraPlatformlar", {"Para"}},
            {"boslukPlatformlari", {"Bosluk"}},
            {"dikenPlatformlari", {"Diken"}},
            {"buzKupuPlatformlari", {"BuzKup"}},
            {"hareketliNesneliPlatformlari", {"Hareketli"}},
            {"kadinPlatformlari", {"Kadin"}},
            {"duvarPlatformlari", {"Duvar"}},
            {"basamakPlatformlari", {"Asagi", "Yukari"}},
            {"hareketliDuvarPlatformlari", {"HareketliDuvar"}},
            {"ayarlar", a}};
  }

  std::vector<NesneVerileri> generate(int level, const json& fields, std::uint64_t seed = 1) {
    // Asks for a range of one level, so exactly one file comes back. Another seed writes the same
    // file name in the same folder, so the file is read before the next call.
    const auto files = NormalBolumleriUret({world, resources, seed}, fields, level, level, folder.path());
    EXPECT_EQ(files.size(), 1u);
    return readLevelFile(files.at(0)).bolumNesneleriListesi;
  }

  // Declaration order matters: resources takes its path from folder, and world, which is given a
  // pointer to resources, is destroyed before it.
  TempFolder folder;
  engine::Resources resources{gameTypes(), folder / "content"};
  engine::World world{gameTypes(), 1};
};

// Throws std::out_of_range for a name without a family, so callers must leave out the start, end
// and empty platforms. Both stairs map to Basamak.
Tur familyOf(const std::string& name) {
  static const std::map<std::string, Tur> families = {{"Voxel", Tur::Voxel},
                                                      {"UcD", Tur::UcD},
                                                      {"Bonus", Tur::Bonus},
                                                      {"Engel", Tur::Engel},
                                                      {"Para", Tur::Para},
                                                      {"Bosluk", Tur::Bosluk},
                                                      {"Diken", Tur::Diken},
                                                      {"BuzKup", Tur::BuzKup},
                                                      {"Kadin", Tur::Kadin},
                                                      {"Duvar", Tur::Duvar},
                                                      {"Hareketli", Tur::HareketliNesneli},
                                                      {"Asagi", Tur::Basamak},
                                                      {"Yukari", Tur::Basamak},
                                                      {"HareketliDuvar", Tur::HareketliDuvar}};
  return families.at(name);
}

TEST_F(Courses, EveryCourseKeepsTheRules) {
  const json fields = alanlar();
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    const auto records = generate(5, fields, seed);
    ASSERT_GE(records.size(), 2u);
    EXPECT_EQ(*records.front().isim, "Baslangic");
    EXPECT_EQ(records.front().pozX, 0);
    EXPECT_EQ(records.front().pozY, 0);
    EXPECT_EQ(*records.back().isim, "Bitis");

    const std::vector<NesneVerileri> content(records.begin() + 1, records.end() - 1);
    // The settings name no platform count, so these bounds are the generator's defaults.
    EXPECT_GE(content.size(), 7u) << "seed " << seed;
    EXPECT_LE(content.size(), 10u) << "seed " << seed;
    std::set<std::string> names;
    std::vector<Tur> families;
    for (const auto& r : content) {
      names.insert(*r.isim);
      families.push_back(familyOf(*r.isim));
      EXPECT_EQ(*r.ebeveyn, "Platformlar");
    }
    EXPECT_EQ(names.size(), content.size()) << "no pool entry twice, seed " << seed;
    EXPECT_TRUE(OtomatikBolumOlusturucu::DizilimKabulEdilir(families)) << "seed " << seed;

    // Each platform follows the last one's length; its height is the last one's, or a step.
    for (size_t i = 1; i < records.size(); ++i) {
      const NesneVerileri& onceki = records[i - 1];
      const NesneVerileri& r = records[i];
      // Example: after stairs at x = 30 the next platform starts at 50, after any other platform
      // at 40.
      const float uzunluk = *onceki.isim == "Asagi" || *onceki.isim == "Yukari" ? 20.f : 10.f;
      EXPECT_EQ(r.pozX, onceki.pozX + uzunluk) << *r.isim << ", seed " << seed;
      const bool icerik = i + 1 < records.size();
      // The end platform has no family and familyOf would throw on its name. Voxel only fills the
      // variable, since icerik is tested first below.
      const Tur tur = icerik ? familyOf(*r.isim) : Tur::Voxel;
      // The descent of 10 belongs to the stairs, and no step may be added to it: from stairs at y
      // = 4 the next platform is at -6.
      if (*onceki.isim == "Asagi") {
        EXPECT_EQ(r.pozY, onceki.pozY - 10) << "half the stairs' length lower, seed " << seed;
        continue;
      }
      // Yukari is itself placed 10 higher than the platform before it. Taking that off leaves only
      // the random step: from y = 2 to Yukari at 12 gives 0.
      const float fark = r.pozY - onceki.pozY - (*r.isim == "Yukari" ? 10.f : 0.f);
      const bool adimYok =
          !icerik || tur == Tur::Bosluk || tur == Tur::Diken || tur == Tur::Basamak || *onceki.isim == "Yukari";
      if (adimYok) {
        EXPECT_EQ(fark, 0) << *r.isim << " takes no step, seed " << seed;
      } else if (fark < 0) {
        // A platform that could step but stayed level reaches neither branch and passes, since
        // three steps are spread over seven or more platforms.
        EXPECT_GE(-fark, 1) << "seed " << seed;
        EXPECT_LE(-fark, 2) << "seed " << seed;
      } else if (fark > 0) {
        EXPECT_NE(tur, Tur::BuzKup) << "ice never steps up, seed " << seed;
        EXPECT_GE(fark, 3) << "seed " << seed;
        EXPECT_LE(fark, 4) << "seed " << seed;
      }
    }
  }
}

TEST_F(Courses, StepsOfOneKindOnlyOrNone) {
  struct Case {
    bool inis, cikis;
  };
  for (const Case c : {Case{true, false}, Case{false, true}, Case{false, false}}) {
    // No stairs are in the pool, so every height difference comes from a step. Seven steps match
    // the length of the shortest course; eight would be refused.
    const json fields = alanlar({{"inisMerdiven", c.inis},
                                 {"cikisMerdiven", c.cikis},
                                 {"merdivenPlatformAdedi", 7},
                                 {"basamakPlatformAdedi", 0}});
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
      const auto records = generate(5, fields, seed);
      for (size_t i = 1; i + 1 < records.size(); ++i) {
        const float fark = records[i].pozY - records[i - 1].pozY;
        const bool buz = *records[i].isim == "BuzKup";
        if (!c.inis && !c.cikis) {
          EXPECT_EQ(fark, 0);
        }
        if (c.inis && !c.cikis) {
          EXPECT_LE(fark, 0);
        }
        if (c.cikis && !c.inis && !buz) {
          EXPECT_GE(fark, 0);
        }
        if (c.cikis && buz) {
          EXPECT_LE(fark, 0) << "an ice block steps down even where only steps up are on";
        }
      }
    }
  }
}

TEST_F(Courses, EmptyPlatformsStandBetweenContents) {
  json fields = alanlar({{"merdivenPlatformAdedi", 0}});
  fields["bosPlatformEkle"] = true;
  const auto records = generate(5, fields);
  // Seven contents, each followed by an empty platform, make 14 records; the start and end
  // platforms add two.
  ASSERT_GE(records.size(), 2u + 14u);
  for (size_t i = 1; i + 1 < records.size(); ++i) {
    // Record 0 is the start, so contents fall on odd numbers and empty platforms on even ones: 1
    // content, 2 empty, 3 content.
    EXPECT_EQ(*records[i].isim == "Bos", i % 2 == 0) << "record " << i;
  }
  EXPECT_EQ(*records[records.size() - 2].isim, "Bos") << "the end platform follows the last empty one";
}

TEST_F(Courses, PlatformCountFollowsItsRange) {
  json fields = alanlar({{"merdivenPlatformAdedi", 1}});
  fields["minPlatformSayisi"] = 3;
  fields["makPlatformSayisi"] = 4;
  std::set<size_t> counts;
  // The start and end platforms are taken off, leaving the contents. Over forty seeds both lengths
  // must turn up, which shows that the upper bound is inclusive.
  for (std::uint64_t seed = 1; seed <= 40; ++seed) counts.insert(generate(5, fields, seed).size() - 2);
  EXPECT_EQ(counts, (std::set<size_t>{3, 4}));
}

TEST_F(Courses, TheAuthorsCycleSkipsSpecialNumbers) {
  engine::GameObject& kok = world.spawn("Platformlar");
  const engine::Template& sablon =
      resources.addTemplate("Uretici", {{"name", "Uretici"}, {"components", {[&] {
                                                                json c = alanlar();
                                                                c["type"] = "OtomatikBolumOlusturucu";
                                                                c["kayitKlasoru"] = folder.path().string();
                                                                c["baslangicBolumNo"] = 4;
                                                                return c;
                                                              }()}}});
  auto& o = *resources.instantiate(world, sablon).getComponent<OtomatikBolumOlusturucu>();
  // The root has to be set before start(), which builds the first course.
  o.sahne = &kok;
  o.start();
  EXPECT_EQ(o.bolumAdi, "Bolum5.xml") << "4 is a boss level";
  EXPECT_EQ(o.bolumYazisi, "Bolum5.xml Oluşturuldu.");
  EXPECT_FALSE(std::filesystem::exists(folder / "Bolum5.xml")) << "nothing is written until saved";
  o.Kaydet();
  EXPECT_EQ(o.bolumYazisi, "Bolum5.xml Kaydedildi.");
  EXPECT_TRUE(std::filesystem::exists(folder / "Bolum5.xml"));
  EXPECT_TRUE(KaydetYukleYonetimi::kapsul().bolumNesneleriListesi.empty());

  o.bolumNo = 8;
  o.YenidenOlustur();
  o.Kaydet();
  o.YenidenOlustur();
  EXPECT_EQ(o.bolumAdi, "Bolum10.xml") << "after 8 comes 10: 9 is a boss level";
  EXPECT_EQ(o.bolumNo, 10);
  // Regenerating leaves only the new course on the root.
  EXPECT_EQ(kok.children().size(), o.platformAdedi + 2u);
}

// Settings whose pool holds two gaps and nothing else: no draw can pass.
json gapsOnly() {
  // The only sequence is gap, gap, which breaks two rules at once: gaps touch, and the course ends
  // on one. The other families need an explicit 0 because this is patched over settings where each
  // has a count.
  json a = {{"merdivenPlatformAdedi", 0}, {"boslukAdedi", 2}, {"basamakPlatformAdedi", 0}};
  for (const char* sayi : {"voxelPlatformAdedi", "ucdPlatformAdedi", "bonusPlatformAdedi", "engelPlatformAdedi",
                           "paraPlatformAdedi", "dikenAdedi", "buzKupPlatformAdedi", "hareketliNesneliPlatformAdedi",
                           "kadinPlatformAdedi", "duvarPlatformAdedi", "hareketliDuvarPlatformAdedi"})
    a[sayi] = 0;
  return a;
}

TEST_F(Courses, BadSettingsAreRefusedWithAReason) {
  struct Case {
    const char* name;
    json change;
  };
  // Each change is merged into the full settings, so the keys it does not name keep their values.
  // Clearing six families leaves 8 of 14 pool entries, fewer than the 10 platforms the default
  // range allows; 8 steps exceed the 7 platforms of the shortest course. An impossible draw must
  // end in an exception, not in an endless retry.
  for (const auto& c :
       {Case{"pool too small",
             {{"ayarlar",
               {{"voxelPlatformAdedi", 0},
                {"ucdPlatformAdedi", 0},
                {"bonusPlatformAdedi", 0},
                {"engelPlatformAdedi", 0},
                {"paraPlatformAdedi", 0},
                {"kadinPlatformAdedi", 0}}}}},
        Case{"gaps only", {{"makPlatformSayisi", 2}, {"minPlatformSayisi", 2}, {"ayarlar", gapsOnly()}}},
        Case{"more steps than platforms", {{"ayarlar", {{"merdivenPlatformAdedi", 8}}}}},
        Case{"no end platform", {{"bitisPlatformlari", json::array()}}}}) {
    json fields = alanlar();
    fields.merge_patch(c.change);
    EXPECT_THROW(NormalBolumleriUret({world, resources, 1}, fields, 5, 5, folder.path()), engine::ContentError)
        << c.name;
  }
}

TEST_F(Courses, TheSameSeedWritesTheSameBytes) {
  const json fields = alanlar();
  const auto a = NormalBolumleriUret({world, resources, 9}, fields, 5, 8, folder / "a");
  // Starts two levels later than the first run, so levels 7 and 8 match only if each level's draw
  // is independent of the levels generated before it.
  const auto b = NormalBolumleriUret({world, resources, 9}, fields, 7, 8, folder / "b");
  const auto c = NormalBolumleriUret({world, resources, 10}, fields, 5, 8, folder / "c");
  ASSERT_EQ(a.size(), 4u);
  // A level depends on its own number and the seed, not on where the range starts.
  EXPECT_EQ(readFile(folder / "a" / "Bolum7.xml"), readFile(folder / "b" / "Bolum7.xml"));
  EXPECT_EQ(readFile(folder / "a" / "Bolum8.xml"), readFile(folder / "b" / "Bolum8.xml"));
  // Fails if the generator ignores its seed; the next check does the same for the level number.
  EXPECT_NE(readFile(folder / "a" / "Bolum5.xml"), readFile(folder / "c" / "Bolum5.xml"));
  EXPECT_NE(readFile(folder / "a" / "Bolum5.xml"), readFile(folder / "a" / "Bolum6.xml"));
}

}  // namespace
}  // namespace game
