/*
 * Runs the generator of special levels into a temporary folder and reads the written files back to
 * check their records in order. One fixture supplies a world, object templates and a JSON set of
 * generator fields; a test may change a copy of those fields before it calls OzelBolumleriUret
 * over a range of level numbers. Boss and bonus levels are told apart by standartBolumTuru and
 * checked against different layouts. The last test leaves the generator aside and loads a file
 * through BolumYukle, which fills a shared static list, so that test has to empty the list itself.
 */
#include "game/levels/boss_ve_bonus_olusturucu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/scene/resources.h"
#include "game/levels/bolum_nesnesi.h"
#include "game/levels/kaydet_yukle_yonetimi.h"
#include "game/levels/level_file.h"
#include "tests/support/game_types.h"
#include "tests/support/temp_folder.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using korvalen::test::gameTypes;
using korvalen::test::readFile;
using korvalen::test::TempFolder;
using korvalen::test::writeFile;
using nlohmann::json;

class SpecialLevels : public ::testing::Test {
 protected:
  SpecialLevels() {
    world.provide<engine::Resources>(&resources);
    for (const char* name : {"Baslangic", "Bitis", "Para", "Bosluk", "Arena"}) platform(name, 2);
    // The three share one pose with no zero in its position, so a value taken from the template
    // can be told from a default.
    for (const char* name : {"Canavar", "OzelCanavar", "Ejder"})
      resources.addTemplate(name, {{"name", name}, {"position", {7, 3, 2}}, {"rotation", {0, 90, 0}}});
  }

  // Registers a platform template whose blocks stand 5 apart along X. The two blocks the
  // constructor asks for sit at 0 and 5, which fits the step of 10 expected between arena
  // platforms.
  void platform(const std::string& name, int blocks) {
    json children = json::array();
    for (int i = 0; i < blocks; ++i)
      children.push_back({{"name", "Blok " + std::to_string(i)},
                          {"position", {5 * i, 0, 0}},
                          {"components", {{{"type", "ZeminBlok"}}}}});
    resources.addTemplate(
        name,
        {{"name", name}, {"components", {{{"type", "Platform"}}, {{"type", "BolumNesnesi"}}}}, {"children", children}});
  }

  // The one-name lists make a random draw certain: from level 50 on the boss can be nothing but
  // Ejder. Level 57 still has a row in the boss table, to show that the row is ignored there, and
  // 27 has two rows to get two bosses.
  json alanlar() const {
    return {{"bossPlatformu", "Arena"},
            {"bossPlatformAdedi", 3},
            {"ozelBosslar",
             {{{"bossBolumNo", 21}, {"ozelBoss", "OzelCanavar"}},
              {{"bossBolumNo", 27}, {"ozelBoss", "OzelCanavar"}},
              {{"bossBolumNo", 27}, {"ozelBoss", "Canavar"}},
              {{"bossBolumNo", 57}, {"ozelBoss", "OzelCanavar"}}}},
            {"bosslar", {"Ejder"}},
            {"baslangicPlatformu", "Baslangic"},
            {"bitisPlatformlari", {"Bitis"}},
            {"paraPlatformlar", {"Para"}},
            {"boslukPlatformlari", {"Bosluk"}},
            {"paraPlatformAdedi", 6},
            {"boslukAdedi", 4},
            {"merdivenPlatformAdedi", 2},
            {"inisMerdiven", true},
            {"inisMinimumMesafe", 1},
            {"inisMaksimumMesafe", 2}};
  }

  std::vector<NesneVerileri> level(int n) const {
    return readLevelFile(folder / ("Bolum" + std::to_string(n) + ".xml")).bolumNesneleriListesi;
  }

  // Member order matters: resources takes a path inside folder, and world is handed a pointer to
  // resources. Destruction runs in reverse, so the world goes before the resources it points to.
  TempFolder folder;
  engine::Resources resources{gameTypes(), folder / "content"};
  engine::World world{gameTypes(), 1};
};

// Dereferences isim, so it fits only records that carry a name.
std::vector<std::string> names(const std::vector<NesneVerileri>& records) {
  std::vector<std::string> out;
  for (const auto& r : records) out.push_back(*r.isim);
  return out;
}

TEST_F(SpecialLevels, APassOverOneToHundredTwentyWritesTheSpecialNumbersOnlyAndLeavesNormalFilesAlone) {
  // A normal level that is already there must come through the pass unchanged.
  writeFile(folder / "Bolum22.xml", "not even a level");
  const auto files = OzelBolumleriUret({world, resources, 3}, alanlar(), 1, 120, folder.path());

  std::vector<int> written;
  for (int n = 1; n <= 120; ++n) {
    // The test wrote this file itself, so its presence says nothing about the pass.
    if (n == 22) continue;
    const bool exists = fs::exists(folder / ("Bolum" + std::to_string(n) + ".xml"));
    if (exists) written.push_back(n);
    EXPECT_EQ(exists, standartBolumTuru(n) != BolumTurleri::Normal) << "level " << n;
  }
  EXPECT_THAT(written,
              ::testing::ElementsAre(4, 9, 15, 21, 27, 33, 39, 45, 51, 57, 63, 69, 75, 81, 87, 93, 99, 105, 111, 117));
  EXPECT_EQ(files.size(), written.size());
  EXPECT_EQ(readFile(folder / "Bolum22.xml"), "not even a level");

  for (const int n : written) {
    const auto records = level(n);
    if (standartBolumTuru(n) == BolumTurleri::Boss) {
      // The arena from -100, one platform after another, then the boss.
      ASSERT_GE(records.size(), 4u);
      // bossPlatformAdedi is 3, yet four arenas are expected, at X -100, -90, -80 and -70.
      // AKindSwitchedOffIsSkipped shows the same extra platform: 0 gives one.
      for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(*records[i].isim, "Arena");
        EXPECT_EQ(records[i].pozX, -100 + 10 * static_cast<float>(i));
      }
    } else {
      const auto n2 = names(records);
      EXPECT_EQ(n2.front(), "Baslangic");
      EXPECT_EQ(n2.back(), "Bitis");
      // The predicate matches a pair of Bosluk only; two Para side by side are allowed.
      EXPECT_EQ(std::ranges::adjacent_find(n2, [](const auto& a, const auto& b) { return a == "Bosluk" && b == a; }),
                n2.end())
          << "two gaps never stand side by side, level " << n;
      // The 2 stands for the start and the end. Whatever lies between must be Para or Bosluk, or
      // the sum falls short.
      EXPECT_EQ(std::ranges::count(n2, "Para") + std::ranges::count(n2, "Bosluk") + 2, static_cast<long>(n2.size()));
    }
  }
}

TEST_F(SpecialLevels, BossesBelowFiftyComeFromTheTableAndFromFiftyOnAreDrawn) {
  OzelBolumleriUret({world, resources, 3}, alanlar(), 1, 60, folder.path());
  struct Case {
    int level;
    std::vector<std::string> bosses;
  };
  for (const auto& c :
       {Case{4, {}}, Case{21, {"OzelCanavar"}}, Case{27, {"OzelCanavar", "Canavar"}}, Case{57, {"Ejder"}}}) {
    const auto n = names(level(c.level));
    // Drops the four arena platforms, leaving the bosses in the order of their table rows. Level 4
    // has no row, so nothing remains.
    const std::vector<std::string> bosses(n.begin() + 4, n.end());
    EXPECT_EQ(bosses, c.bosses) << "level " << c.level;
  }
  // The boss stands at X 0 with the height, depth and turn its template gives it.
  const NesneVerileri boss = level(21).back();
  EXPECT_EQ(boss.pozX, 0);
  EXPECT_EQ(boss.pozY, 3);
  EXPECT_EQ(boss.pozZ, 2);
  EXPECT_NEAR(boss.rotY, 90, 1e-3);
}

TEST_F(SpecialLevels, AKindSwitchedOffIsSkipped) {
  json fields = alanlar();
  fields["boss"] = false;
  OzelBolumleriUret({world, resources, 3}, fields, 1, 20, folder.path());
  EXPECT_FALSE(fs::exists(folder / "Bolum4.xml"));
  EXPECT_FALSE(fs::exists(folder / "Bolum9.xml"));
  EXPECT_TRUE(fs::exists(folder / "Bolum15.xml"));

  // The fields are reused, so boss has to be switched on again. The range 30 to 40 does not
  // overlap the first run, so files left from that run cannot sway these checks.
  fields["bossPlatformAdedi"] = 0;
  fields["boss"] = true;
  fields["bonus"] = false;
  OzelBolumleriUret({world, resources, 3}, fields, 30, 40, folder.path());
  EXPECT_FALSE(fs::exists(folder / "Bolum33.xml"));
  const auto arena = level(39);
  ASSERT_EQ(arena.size(), 1u) << "an arena of one platform, and no boss bound to 39";
  EXPECT_EQ(arena[0].pozX, -100);
}

// The editor's way in: every record of a file becomes an object through the given spawner, and the
// shared list then holds the records those objects keep.
TEST_F(SpecialLevels, BolumYukleCreatesEveryRecordAtItsPositionWithoutRotation) {
  const std::vector<NesneVerileri> records = {
      {.isim = "Para",
       .ebeveyn = "Platformlar",
       .pozX = 2,
       .pozY = 3,
       .rotY = 45,
       .SkalaX = 2,
       .SkalaY = 1,
       .SkalaZ = 1},
      {.isim = "Bitis", .ebeveyn = "Platformlar", .pozX = 20, .SkalaX = 1, .SkalaY = 1, .SkalaZ = 1}};
  writeLevelFile(folder / "Bolum3.xml", records);
  std::vector<std::pair<glm::vec3, glm::quat>> poses;
  KaydetYukleYonetimi::BolumYukle(folder / "Bolum3.xml",
                                  [&](NesneVerileri data, glm::vec3 p, glm::quat r) -> BolumNesnesi& {
                                    poses.emplace_back(p, r);
                                    // The spawner must return the component that keeps the record,
                                    // because the shared list will point at the data inside it.
                                    auto& n = world.spawn(*data.isim).addComponent<BolumNesnesi>();
                                    n.data = std::move(data);
                                    return n;
                                  });
  ASSERT_EQ(poses.size(), 2u);
  EXPECT_EQ(poses[0].first, glm::vec3(2, 3, 0));
  // glm::quat takes w first, so this is the identity although the record holds 45 for rotY. The
  // angle is not lost: the stored record still equals the original below.
  EXPECT_EQ(poses[0].second, glm::quat(1, 0, 0, 0));
  const auto& liste = KaydetYukleYonetimi::kapsul().bolumNesneleriListesi;
  ASSERT_EQ(liste.size(), 2u);
  EXPECT_EQ(*liste[0], records[0]);
  // Compares addresses: the list entry is the component's own data, not a copy of it.
  EXPECT_EQ(&world.find("Bitis")->getComponent<BolumNesnesi>()->data, liste[1]);
  // The entries point into components owned by world, which dies with the fixture. Starting from
  // an empty list also lets the last check show that the failed load added nothing.
  KaydetYukleYonetimi::BolumNesneleriListesiniTemizle();

  writeFile(folder / "Bozuk.xml", "<Baska/>");
  // A std::logic_error from the spawner would not satisfy the macro, so the file must be refused
  // before a first record is created.
  EXPECT_THROW(KaydetYukleYonetimi::BolumYukle(folder / "Bozuk.xml",
                                               [](NesneVerileri, glm::vec3, glm::quat) -> BolumNesnesi& {
                                                 throw std::logic_error("nothing may be created");
                                               }),
               LevelFormatError);
  EXPECT_TRUE(liste.empty());
}

}  // namespace
}  // namespace game
