/*
 * Runs the level editor in its editing scene, with shipped templates but with level files in a
 * temporary folder, and compares what is placed, saved and reported. A test writes level files,
 * ac() loads the scene and runs the frame that opens a level, and Kaydet() writes the placed
 * objects back through a shared list of records. The floor colour tests compare the editor's pairs
 * with those read from the game scene's file. The record list is static, so the fixture empties it
 * before and after each test.
 */
#include "game/levels/bolum_yoneticisi.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/animation_library.h"
#include "engine/core/world.h"
#include "engine/render/scene/render_components.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "game/control/zemin_blok.h"
#include "game/levels/bolum_nesnesi.h"
#include "game/levels/kaydet_yukle_yonetimi.h"
#include "game/levels/level_file.h"
#include "tests/support/game_types.h"
#include "tests/support/temp_folder.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using korvalen::test::readFile;
using korvalen::test::TempFolder;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Source of the templates, animations and shipped levels. What the tests write goes to the
// temporary folder instead.
const fs::path kContent = fs::path(KORVALEN_SOURCE_DIR) / "content";

const engine::TypeRegistry& editorTypes() { return korvalen::test::gameTypes(); }

// Sets the fields a placed object needs here: name, parent, position and a scale of 1. The fields
// not named keep the defaults of the struct.
NesneVerileri kayit(std::string isim, float x, float y = 0) {
  return {
      .isim = std::move(isim), .ebeveyn = "Platformlar", .pozX = x, .pozY = y, .SkalaX = 1, .SkalaY = 1, .SkalaZ = 1};
}

// The editing scene over the shipped templates, editing the level files of a fresh folder.
class BolumYoneticisiTest : public ::testing::Test {
 protected:
  // The world gets its services before ac() loads the scene, so they are there when the scene's
  // components start. They are handed over as plain pointers to objects this fixture owns.
  void SetUp() override {
    KaydetYukleYonetimi::BolumNesneleriListesiniTemizle();
    world = std::make_unique<engine::World>(editorTypes(), 3);
    animations.loadFolder(kContent / "animations");
    world->provide<engine::anim::AnimationLibrary>(&animations);
    resources = std::make_unique<engine::Resources>(editorTypes(), kContent);
    resources->loadTemplates();
    scenes = std::make_unique<engine::SceneManager>(*world, *resources);
    world->provide<engine::Resources>(resources.get());
    world->provide<DuzenlemeKlasoru>(&klasor);
  }
  // The scene manager goes before the world it refers to, and the world before the resources,
  // animations and folder it only points at.
  void TearDown() override {
    scenes.reset();
    world.reset();
    KaydetYukleYonetimi::BolumNesneleriListesiniTemizle();
  }

  // For level 4 this is Resources/BolumlerXML/Bolum4.xml below the temporary folder.
  fs::path dosya(int no) const {
    return klasor.yol / "Resources" / "BolumlerXML" / ("Bolum" + std::to_string(no) + ".xml");
  }
  // Makes the level folder first, since a fresh temporary folder does not have one.
  void yaz(int no, const std::vector<NesneVerileri>& kayitlar) const {
    fs::create_directories(dosya(no).parent_path());
    writeLevelFile(dosya(no), kayitlar);
  }
  // Puts down raw text, so a file can also hold broken XML or a wrong root element.
  void yazMetin(int no, std::string_view metin) const { korvalen::test::writeFile(dosya(no), metin); }

  // Opens the editing scene on level `no` and runs its start.
  BolumYoneticisi& ac(int no) {
    scenes->loadNow("EditorBolum");
    yonetici = world->findObjectOfType<BolumYoneticisi>();
    // The number has to be set after the load and before the first frame, because the editor opens
    // its start level in that frame.
    yonetici->baslangicBolumNo = no;
    frame();
    return *yonetici;
  }
  void frame() { world->frame(1.0 / 60); }

  // The live objects under Platformlar, in child order. The editing scene must be loaded, as the
  // root is used unchecked.
  std::vector<engine::GameObject*> yerlesenler() const {
    const engine::GameObject* kok = world->find("Platformlar");
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* o : kok->children()) {
      if (!o->destroyed()) out.push_back(o);
    }
    return out;
  }
  // Gives the first live object of that name, or null when there is none. Tests that use the
  // result directly rely on their level holding the name.
  engine::GameObject* bul(std::string_view isim) const {
    for (engine::GameObject* o : yerlesenler()) {
      if (o->name() == isim) return o;
    }
    return nullptr;
  }
  // Every file of the level folder, with its text.
  std::vector<std::pair<std::string, std::string>> klasordekiler() const {
    std::vector<std::pair<std::string, std::string>> out;
    // dosya(0) only serves to name the folder. The folder must exist, or the iterator throws.
    for (const auto& e : fs::directory_iterator(dosya(0).parent_path())) {
      out.emplace_back(e.path().filename().string(), readFile(e.path()));
    }
    // Directory order is unspecified, so two snapshots can be compared only after sorting.
    std::sort(out.begin(), out.end());
    return out;
  }

  // Stands ahead of klasor, whose initialiser reads its path. Members are built in the order they
  // are declared.
  TempFolder data;
  engine::anim::AnimationLibrary animations;
  DuzenlemeKlasoru klasor{data.path()};
  std::unique_ptr<engine::World> world;
  std::unique_ptr<engine::Resources> resources;
  std::unique_ptr<engine::SceneManager> scenes;
  // Owned by the world. It is null until a test loads the editing scene and looks it up.
  BolumYoneticisi* yonetici = nullptr;
};

TEST_F(BolumYoneticisiTest, OpensTheLevelOfTheStartNumberAndSavesItBackUnchanged) {
  // A shipped level of platforms, boxes, ice, coins and traps: opening and saving it gives back its
  // bytes, so nothing of a record (pose, turn, scale, folder of the template) is lost on the way.
  const fs::path shipped = kContent / "Resources" / "BolumlerXML" / "Bolum2.xml";
  fs::create_directories(dosya(3).parent_path());
  fs::copy_file(shipped, dosya(3));
  BolumYoneticisi& y = ac(3);

  ASSERT_TRUE(y.acik()) << y.hata();
  EXPECT_EQ(y.DosyaAdi(), "Bolum3.xml");
  EXPECT_EQ(y.xmlCihazYolu, dosya(3));
  EXPECT_EQ(yerlesenler().size(), readLevelFile(shipped).bolumNesneleriListesi.size());
  ASSERT_NE(bul("world/Kutu"), nullptr);

  ASSERT_TRUE(y.Kaydet());
  EXPECT_EQ(readFile(dosya(3)), readFile(shipped));
  // A save leaves the shared list empty. Records left in it would be written again by the next
  // save.
  EXPECT_THAT(KaydetYukleYonetimi::kapsul().bolumNesneleriListesi, IsEmpty());
}

TEST_F(BolumYoneticisiTest, ALevelReopenedAfterAnotherListsAndSavesItsObjectsInFileOrder) {
  // The objects of the level shown before leave free places behind in the world; the next level's
  // objects fill them in another order than the file's.
  const fs::path shipped = kContent / "Resources" / "BolumlerXML" / "Bolum2.xml";
  fs::create_directories(dosya(3).parent_path());
  fs::copy_file(shipped, dosya(3));
  fs::copy_file(kContent / "Resources" / "BolumlerXML" / "Bolum3.xml", dosya(4));
  BolumYoneticisi& y = ac(3);
  // A frame follows each step, so the objects of the level just left are gone before the next step
  // places new ones.
  y.Sonraki();
  frame();
  y.Onceki();
  frame();
  ASSERT_TRUE(y.acik()) << y.hata();

  std::vector<std::string> listed;
  for (const BolumNesnesi* n : y.SahnedekiNesneler()) listed.push_back(n->gameObject().name());
  std::vector<std::string> inFile;
  const BolumNesnesiKapsul file = readLevelFile(shipped);
  for (const NesneVerileri& k : file.bolumNesneleriListesi) inFile.push_back(*k.isim);
  EXPECT_EQ(listed, inFile);
  ASSERT_TRUE(y.Kaydet());
  EXPECT_EQ(readFile(dosya(3)), readFile(shipped));
}

TEST_F(BolumYoneticisiTest, AMovedObjectIsSavedAndShowsThereWhenReopened) {
  yaz(1, {kayit("Platform3", 0), kayit("world/Kutu", 4, 1), kayit("BitisPlatformu", 20)});
  BolumYoneticisi& y = ac(1);
  ASSERT_TRUE(y.acik()) << y.hata();

  bul("world/Kutu")->setPosition({7.5f, 3, 0});
  ASSERT_TRUE(y.Kaydet());
  y.Kaydet();  // a second save writes the same file from an emptied list

  const auto kayitlar = readLevelFile(dosya(1)).bolumNesneleriListesi;
  ASSERT_EQ(kayitlar.size(), 3u);
  EXPECT_EQ(kayitlar[1].isim, "world/Kutu");
  EXPECT_EQ(kayitlar[1].pozX, 7.5f);
  EXPECT_EQ(kayitlar[1].pozY, 3.0f);

  // Away and back: what shows is the file, not what the scene held.
  y.Sonraki();
  EXPECT_EQ(y.DosyaAdi(), "Bolum2.xml");
  // Level 2 has no file in this folder, so the step changes the number and the file name but
  // leaves no level open.
  EXPECT_FALSE(y.acik());
  y.Onceki();
  frame();
  ASSERT_TRUE(y.acik()) << y.hata();
  // Three and not more: the objects shown before the two steps must be gone, not joined by the
  // reloaded ones.
  ASSERT_EQ(yerlesenler().size(), 3u);
  EXPECT_EQ(bul("world/Kutu")->position(), glm::vec3(7.5f, 3, 0));
}

TEST_F(BolumYoneticisiTest, NothingIsWrittenWithoutASave) {
  yaz(1, {kayit("Platform3", 0), kayit("BitisPlatformu", 20)});
  const auto once = klasordekiler();
  BolumYoneticisi& y = ac(1);
  bul("Platform3")->setPosition({-10, 0, 0});
  y.ZeminleriAyarla();
  y.Sonraki();
  y.Onceki();
  frame();
  // The snapshot holds names and text, so it would show a new file as well as a changed one.
  EXPECT_EQ(klasordekiler(), once);
}

struct BrokenFile {
  const char* name;
  const char* text;  // null: no file at all
  const char* error;
};

void PrintTo(const BrokenFile& c, std::ostream* os) { *os << c.name; }

class BrokenFileTest : public BolumYoneticisiTest, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenFileTest, OpensWithItsErrorShownPlacesNothingAndRefusesToSave) {
  const BrokenFile& c = GetParam();
  if (c.text) yazMetin(4, c.text);
  // The folder does not exist in the case without a file, so an empty list of the same type takes
  // the place of the snapshot. decltype only asks for the type and does not run the call.
  const auto once = fs::exists(dosya(4).parent_path()) ? klasordekiler() : decltype(klasordekiler()){};

  BolumYoneticisi& y = ac(4);
  EXPECT_FALSE(y.acik());
  EXPECT_THAT(y.hata(), HasSubstr(c.error));
  EXPECT_THAT(yerlesenler(), IsEmpty());

  // Nothing was placed, so a save that went through would replace the broken file with an empty
  // level.
  EXPECT_FALSE(y.Kaydet());
  const auto sonra = fs::exists(dosya(4).parent_path()) ? klasordekiler() : decltype(klasordekiler()){};
  EXPECT_EQ(sonra, once);
}

// The first record is valid and only the second is filled in. The test expects an empty scene, so
// one bad record must keep the good one before it out as well.
constexpr const char* kRecordOf = R"(<?xml version="1.0" encoding="utf-8"?>
<BolumXML><BolumNesneleri>
  <BolumNesnesi Isim="Platform3"><Ebeveyn>Platformlar</Ebeveyn><SkalaX>1</SkalaX><SkalaY>1</SkalaY><SkalaZ>1</SkalaZ></BolumNesnesi>
  <BolumNesnesi Isim="%s"><Ebeveyn>%s</Ebeveyn><SkalaX>1</SkalaX><SkalaY>1</SkalaY><SkalaZ>1</SkalaZ></BolumNesnesi>
</BolumNesneleri></BolumXML>)";

// Each find takes the first mark still left, so the name goes in before the parent. A name that
// itself held the mark would break this.
std::string recordOf(const char* isim, const char* ebeveyn) {
  std::string out = kRecordOf;
  out.replace(out.find("%s"), 2, isim);
  out.replace(out.find("%s"), 2, ebeveyn);
  return out;
}

// The cases below keep only pointers into these two strings, so they have to live as long as the
// tests.
const std::string kNoTemplate = recordOf("Yok", "Platformlar");
const std::string kNoParent = recordOf("Platform4", "Hicbiri");

INSTANTIATE_TEST_SUITE_P(Editor, BrokenFileTest,
                         ::testing::Values(BrokenFile{"Missing", nullptr, "Bolum4.xml"},
                                           BrokenFile{"NotXml", "<BolumXML><BolumNesneleri>", "not a level file"},
                                           BrokenFile{"OtherRoot", "<Seviye/>", "root element is \"Seviye\""},
                                           BrokenFile{"NoTemplate", kNoTemplate.c_str(), "no template \"Prefabs/Yok\""},
                                           BrokenFile{"NoParent", kNoParent.c_str(), "no object named \"Hicbiri\""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BolumYoneticisiTest, SteppingBackFromLevelOneAsksForLevelZero) {
  yaz(1, {kayit("Platform3", 0)});
  BolumYoneticisi& y = ac(1);
  // The number has no floor at 1. It goes to 0, the objects of level 1 are cleared and the missing
  // file is reported as for other levels.
  y.Onceki();
  EXPECT_EQ(y.bolumNo, 0);
  EXPECT_THAT(y.hata(), HasSubstr("Bolum0.xml"));
  EXPECT_THAT(yerlesenler(), IsEmpty());
}

TEST_F(BolumYoneticisiTest, TheNumbersStopAtTheEndsOfTheirRange) {
  for (const int ucu : {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
    SCOPED_TRACE(ucu);
    BolumYoneticisi& y = ac(ucu);
    // One step further would overflow a signed int, which is undefined, so the number has to stay
    // where it is.
    ucu > 0 ? y.Sonraki() : y.Onceki();
    EXPECT_EQ(y.bolumNo, ucu);
  }
}

TEST_F(BolumYoneticisiTest, ADraftSavedIntoAFreshFolderMakesItsFolder) {
  // A level that has no file yet, in a data folder that has no level folder yet.
  BolumYoneticisi& y = ac(6);
  ASSERT_FALSE(y.acik());
  const fs::path taslak = data / "taslak.xml";
  writeLevelFile(taslak, std::vector<NesneVerileri>{kayit("Platform3", 0), kayit("BitisPlatformu", 20)});
  // The draft fills the scene while level 6 stays the target of a save, so no level file appears
  // before Kaydet().
  ASSERT_TRUE(y.DosyadanYukle(taslak)) << y.hata();
  EXPECT_FALSE(fs::exists(dosya(6)));

  ASSERT_TRUE(y.Kaydet()) << y.hata();
  EXPECT_EQ(readFile(dosya(6)), readFile(taslak));
}

TEST_F(BolumYoneticisiTest, AFailedSaveLeavesTheOldFile) {
  yaz(1, {kayit("Platform3", 0), kayit("BitisPlatformu", 20)});
  const std::string once = readFile(dosya(1));
  BolumYoneticisi& y = ac(1);
  // The move would change the text of the file, so equal text below shows that nothing of the
  // failed save reached it.
  bul("Platform3")->setPosition({5, 0, 0});
  bul("BitisPlatformu")->setName("Bitis\x01");  // a name no XML file can hold

  EXPECT_FALSE(y.Kaydet());
  EXPECT_FALSE(y.hata().empty());
  EXPECT_EQ(readFile(dosya(1)), once);
  EXPECT_THAT(klasordekiler(), ::testing::SizeIs(1));  // and no half-written file beside it
  // A failed save has to empty the shared list too, or its records would turn up in the next one.
  EXPECT_THAT(KaydetYukleYonetimi::kapsul().bolumNesneleriListesi, IsEmpty());
}

TEST_F(BolumYoneticisiTest, ColoursTheFloorAsInPlayGapsIncluded) {
  // Five blocks out of course order, the third along X a gap.
  yaz(1, {kayit("ZeminBlok", 15), kayit("ZeminBlok", 0), kayit("Bosluk", 10), kayit("ZeminBlokKirilamaz", 20),
          kayit("ZeminBlok", 5)});
  BolumYoneticisi& y = ac(1);
  ASSERT_TRUE(y.acik()) << y.hata();

  for (int grup = 0; grup < 3; ++grup) {
    SCOPED_TRACE(grup);
    y.ZeminleriBoya(grup);
    const auto& renk = y.normalBolumZemiRenkleri[static_cast<size_t>(grup)];
    ASSERT_EQ(y.siralitumzeminler.size(), 5u);
    // Sorted along X the blocks stand at 0, 5, 10, 15 and 20 and get ids 0 to 4. Even ids take r1
    // and odd ids r2. The gap at 10 uses up id 2 without showing a colour, so the block at 15 gets
    // r2 and the one at 20 gets r1.
    const std::vector<glm::vec4> beklenen{renk.r1, renk.r2, {}, renk.r2, renk.r1};
    for (size_t k = 0; k < 5; ++k) {
      const ZeminBlok* blok = y.siralitumzeminler[k].get();
      EXPECT_EQ(blok->id, static_cast<int>(k));
      EXPECT_EQ(blok->gameObject().position().x, 5.0f * static_cast<float>(k));
      const auto* parca = blok->gameObject().child(0)->getComponent<engine::render::BoxRenderer>();
      if (k == 2) {
        EXPECT_FALSE(parca->enabled());
      } else {
        EXPECT_TRUE(parca->enabled());
        EXPECT_EQ(parca->getColor(), beklenen[k]);
      }
    }
  }
}

using Cift = std::pair<glm::vec4, glm::vec4>;

// Each entry needs r1 and r2 with at least four numbers. The order of the list is kept, since the
// tests address pairs by index.
std::vector<Cift> ciftler(const nlohmann::json& liste) {
  const auto renk = [](const nlohmann::json& v) { return glm::vec4(v[0], v[1], v[2], v[3]); };
  std::vector<Cift> out;
  for (const auto& g : liste) out.emplace_back(renk(g["r1"]), renk(g["r2"]));
  return out;
}

// The floor colour pairs play may draw for a level type, read from the game scene's file: those
// of each of the type's skies, or the controller's own for a sky without any.
std::vector<Cift> oyunRenkleri(const std::string& gokyuzleri, const std::string& kendi) {
  std::ifstream in(kContent / "scenes" / "Oyun.json");
  // The last two arguments make a parse error throw and allow comments in the scene file.
  const nlohmann::json sahne = nlohmann::json::parse(in, nullptr, true, true);
  std::map<std::string, nlohmann::json> bilesenler;  // "object/type" -> component, over the whole tree
  // A lambda cannot name itself, so it receives itself as an argument to walk down the children.
  const auto gez = [&](const nlohmann::json& o, const auto& kendisi) -> void {
    for (const auto& c : o.value("components", nlohmann::json::array()))
      bilesenler[o.value("name", "") + "/" + c.value("type", "")] = c;
    for (const auto& cocuk : o.value("children", nlohmann::json::array())) kendisi(cocuk, kendisi);
  };
  for (const auto& o : sahne["objects"]) gez(o, gez);
  const nlohmann::json& denetci = bilesenler.at("BolumlerYonetimi/BolumlerYonetimi");
  std::vector<Cift> out;
  for (const auto& gok : denetci[gokyuzleri]) {
    const auto palet = bilesenler.find(gok.get<std::string>() + "/ZeminPaleti");
    for (const Cift& c : ciftler(palet != bilesenler.end() ? palet->second["renkler"] : denetci[kendi])) {
      // Each pair is kept once, at its first place. Two skies without colours of their own would
      // both bring the controller's pairs, and the repeats would shift the indices compared with
      // the editor's list.
      if (std::ranges::find(out, c) == out.end()) out.push_back(c);
    }
  }
  return out;
}

struct FloorColours {
  const char* name;
  int level;
  const char* skies;  // the game scene's fields the level's colours come from
  const char* own;
};

void PrintTo(const FloorColours& c, std::ostream* os) { *os << c.name; }

class FloorColoursTest : public BolumYoneticisiTest, public ::testing::WithParamInterface<FloorColours> {};

TEST_P(FloorColoursTest, AreThosePlayMayDrawForTheLevelsType) {
  const FloorColours& c = GetParam();
  // Two blocks are enough: the first shows the first colour of a pair and the second shows the
  // other.
  yaz(c.level, {kayit("ZeminBlok", 0), kayit("ZeminBlok", 5)});
  BolumYoneticisi& y = ac(c.level);
  ASSERT_TRUE(y.acik()) << y.hata();
  const auto beklenen = oyunRenkleri(c.skies, c.own);
  // With nothing expected and nothing offered, the loop below would pass without checking a
  // colour.
  ASSERT_FALSE(beklenen.empty());
  ASSERT_EQ(y.zeminRenkleri().size(), beklenen.size());
  for (size_t g = 0; g < beklenen.size(); ++g) {
    SCOPED_TRACE(g);
    y.ZeminleriBoya(static_cast<int>(g));
    const auto renk = [&](size_t k) {
      return y.siralitumzeminler[k]->gameObject().child(0)->getComponent<engine::render::BoxRenderer>()->getColor();
    };
    EXPECT_EQ(renk(0), beklenen[g].first);
    EXPECT_EQ(renk(1), beklenen[g].second);
  }
}

// The bonus level 15 is expected to draw from the same skies and pairs as a normal level, while
// the boss level 9 has fields of its own.
INSTANTIATE_TEST_SUITE_P(
    Editor, FloorColoursTest,
    ::testing::Values(FloorColours{"Normal", 2, "normalBolumGokyuzleri", "normalBolumZemiRenkleri"},
                      FloorColours{"Boss", 9, "bossBolumGokyuzleri", "bossBolumZemiRenkleri"},
                      FloorColours{"Bonus", 15, "normalBolumGokyuzleri", "normalBolumZemiRenkleri"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BolumYoneticisiTest, AGameSceneWithoutColoursStillOpensTheLevel) {
  yaz(1, {kayit("ZeminBlok", 0), kayit("BitisPlatformu", 20)});
  // ac() would run the first frame too early here, as the scene name has to change before it. The
  // start number is left as the scene has it, which opens level 1.
  scenes->loadNow("EditorBolum");
  yonetici = world->findObjectOfType<BolumYoneticisi>();
  yonetici->oyunSahnesi = "Yok";
  frame();
  EXPECT_TRUE(yonetici->acik()) << yonetici->hata();
  // Missing colours do not count as an error of the level: the list stays empty and both records
  // are still placed.
  EXPECT_THAT(yonetici->zeminRenkleri(), IsEmpty());
  EXPECT_EQ(yerlesenler().size(), 2u);
}

}  // namespace
}  // namespace game
