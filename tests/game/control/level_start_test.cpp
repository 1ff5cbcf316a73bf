/*
 * Starts levels in a small game scene and checks what the start leaves behind: placed objects, the
 * block list, sky, camera, boss lives, stored counters and traced events. A test writes its level
 * file first, then start() or startLevel() builds a new world and runs one frame, in which the
 * level is read and placed. Store, trace and scripted advertising belong to the GameWorld and
 * outlast such a rebuild, so values can be set before a start and events pile up over several.
 * References into a world end with the next start.
 */
#include <gtest/gtest.h>

#include "engine/render/scene/render_components.h"
#include "game/common/sef_adi.h"
#include "game/control/bulut_hareket.h"
#include "game/control/kamera_takip.h"
#include "game/control/zemin_blok.h"
#include "game/control/zemin_yonetimi.h"
#include "game/levels/bolum_nesnesi.h"
#include "game/levels/platform.h"
#include "game/player/oyuncu.h"
#include "game/services/reklam_yonetimi.h"
#include "game/world/boss_canavar.h"
#include "tests/game/control/level_fixture.h"

namespace game::test {
namespace {

// With no settings given, the level number comes from the game's own progress, which begins at 1,
// and not from test mode.
TEST_F(LevelStart, PlacesTheLevelAndTracesIt) {
  level(1, {kayit("Parca2", 0), kayit("Parca2", 10), kayit("Bitis", 20)});
  BolumlerYonetimi& b = start(json::object());
  // A failed load halts the run without placing anything, so this is asserted first and prints the
  // reason, before the checks that would fail as a mere result of it.
  ASSERT_FALSE(game.halt.halted()) << game.halt.reason();
  EXPECT_EQ(b.bolumNo, 1);
  EXPECT_EQ(b.bolumturu, BolumTurleri::Normal);
  const auto levels = game.events("level");
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0]["number"], 1);
  EXPECT_EQ(levels[0]["type"], "Normal");

  const auto objects = placed();
  ASSERT_EQ(objects.size(), 3u);
  EXPECT_EQ(objects[1]->name(), "Parca2");
  EXPECT_FLOAT_EQ(objects[1]->position().x, 10);
  for (auto* o : objects) {
    EXPECT_EQ(o->getComponent<Platform>(), nullptr) << "placed objects keep no platform component";
    EXPECT_EQ(o->getComponent<BolumNesnesi>(), nullptr);
  }
  // Five blocks in course order, numbered and coloured in turn.
  ASSERT_EQ(b.siralitumzeminler->size(), 5u);
  EXPECT_EQ(b.siralitumzeminler, b.zeminYonetimi->tumzeminler) << "one list, shared";
  for (int i = 0; i < 5; ++i) {
    const ZeminBlok* blok = (*b.siralitumzeminler)[static_cast<size_t>(i)].get();
    EXPECT_EQ(blok->id, i);
    // The renderer sits on the block's child, not on the block itself, so the colour is read
    // there.
    const auto* r = blok->gameObject().child(0)->getComponent<engine::render::BoxRenderer>();
    EXPECT_EQ(r->color, i % 2 == 0 ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 0, 1, 1)) << i;
  }
  EXPECT_EQ(b.zeminYonetimi->bitisnesnesi.get(), objects[2]);
  EXPECT_FLOAT_EQ(b.bitisnesnemesafe, 5);
  // The last block stands at 20 and the chef at 3, and the finish is one block of 5, which gives
  // 12.
  EXPECT_FLOAT_EQ(b.mesafe, 20 - 3 - 5) << "last block - chef - finish platform";
}

// Lengths are blocks times 5: BitisUzun has three and gives 15, Bitis has one and gives 5. The two
// levels swap the order, so neither the longer nor the first finish platform could pass both.
TEST_F(LevelStart, TheLaterOfTwoFinishPlatformsGivesTheFinishLength) {
  level(1, {kayit("Parca2", 0), kayit("Bitis", 10), kayit("BitisUzun", 15)});
  level(2, {kayit("Parca2", 0), kayit("BitisUzun", 10), kayit("Bitis", 25)});
  EXPECT_FLOAT_EQ(startLevel(1).bitisnesnemesafe, 15);
  EXPECT_FLOAT_EQ(startLevel(2).bitisnesnemesafe, 5);
}

struct IndicatorCase {
  int level;
  const char* event;
  const char* name;
  json value;  // visible flag of a `ui` event or the text of a `text` event
};

// GoogleTest finds this overload through the parameter's namespace and uses it to print the case
// in place of a dump of its bytes.
void PrintTo(const IndicatorCase& c, std::ostream* os) { *os << "level " << c.level << " " << c.name; }

class Indicator : public LevelStart, public ::testing::WithParamInterface<IndicatorCase> {};

TEST_P(Indicator, ShowsTheLayoutOfThisAndTheNextLevel) {
  const auto& c = GetParam();
  plainLevel(c.level);
  startLevel(c.level);
  ASSERT_FALSE(game.halt.halted()) << game.halt.reason();
  // One matching event anywhere in the trace is enough, since an element may be given other values
  // before or after it during the start.
  bool seen = false;
  for (const auto& e : game.events(c.event)) {
    // The event kind is a C string, so it is compared through std::string; a plain == would
    // compare addresses.
    if (e["name"] == c.name) seen = seen || e[c.event == std::string("ui") ? "visible" : "text"] == c.value;
  }
  EXPECT_TRUE(seen) << c.event << " " << c.name << " " << c.value;
}

// Levels 3 and 14 show a picture for the special level that comes next, while 16 shows the plain
// number 17. The index is part of the test name because level 3 occurs twice and names must be
// unique.
INSTANTIATE_TEST_SUITE_P(
    Levels, Indicator,
    ::testing::Values(IndicatorCase{3, "ui", "bossGrafik", true},  // level 4 is a boss level
                      IndicatorCase{3, "text", "sagYazi", ""}, IndicatorCase{4, "ui", "pembeSlider", true},
                      IndicatorCase{14, "ui", "bonusGrafik", true}, IndicatorCase{15, "ui", "yesilSlider", true},
                      IndicatorCase{16, "text", "sagYazi", "17"}, IndicatorCase{5, "text", "solYazi", "5"}),
    [](const auto& info) { return "Level" + std::to_string(info.param.level) + "_" + std::to_string(info.index); });

struct SpacingCase {
  int level;
  int watched;
  int spacingAfter;  // from 5
};

void PrintTo(const SpacingCase& c, std::ostream* os) { *os << "level " << c.level << ", " << c.watched << " videos"; }

class SpacingCheck : public LevelStart, public ::testing::WithParamInterface<SpacingCase> {};

TEST_P(SpacingCheck, DropsTheSpacingWhenFewVideosWereWatched) {
  const auto& c = GetParam();
  // Set before the start, because the check runs while the level starts and reads the count from
  // the store.
  game.store->setInt("IzlenenReklam", c.watched);
  plainLevel(c.level);
  startLevel(c.level);
  ASSERT_FALSE(game.halt.halted()) << game.halt.reason();
  EXPECT_EQ(game.store->getInt("ReklamSıklık"), c.spacingAfter);
  // At a multiple of 25 the count of watched videos starts again from 0, whether or not the
  // spacing dropped; at other levels it stays.
  const bool checked = c.level % 25 == 0;
  EXPECT_EQ(game.store->getInt("IzlenenReklam"), checked ? 0 : c.watched);
}

// The pairs sit on both sides of a limit: 9 videos at level 25 lower the spacing from 5 to 4 and
// 10 keep it. The limit is 18 at level 125 and 25 at level 150. Level 26 keeps 5 even with no
// videos, as it is not a multiple of 25.
INSTANTIATE_TEST_SUITE_P(Levels, SpacingCheck,
                         ::testing::Values(SpacingCase{25, 9, 4}, SpacingCase{25, 10, 5}, SpacingCase{125, 17, 4},
                                           SpacingCase{125, 18, 5}, SpacingCase{150, 24, 4}, SpacingCase{150, 25, 5},
                                           SpacingCase{275, 24, 4}, SpacingCase{26, 0, 5}),
                         [](const auto& info) {
                           return "Level" + std::to_string(info.param.level) + "Watched" +
                                  std::to_string(info.param.watched);
                         });

// Level n takes entry n of the list, so entry 0 is not sent by any of these levels. The list has
// five entries, so levels 5 and 6 lie past its end and must send nothing.
TEST_F(LevelStart, AttributionSendsTheEntryOfTheLevelOnly) {
  const json ids = json::array({"never", "a1", "", "a3", "a4"});
  const std::vector<std::vector<std::string>> expected{{"a1"}, {}, {"a3"}, {"a4"}, {}, {}};
  for (int n = 1; n <= 6; ++n) {
    plainLevel(n);
    GameWorld& g = game;
    // The trace keeps the events of the earlier starts, so only those after this count belong to
    // level n.
    const size_t before = g.events("attribution").size();
    startLevel(n, json::object(), {{"androidLevelIdler", ids}});
    const auto sent = g.events("attribution");
    std::vector<std::string> now;
    for (size_t i = before; i < sent.size(); ++i) now.push_back(sent[i]["id"]);
    EXPECT_EQ(now, expected[static_cast<size_t>(n - 1)]) << "level " << n;
  }
}

// Tries fall at about 0.02, 0.52 and 1.02 s and leave no ad event while nothing is loaded. The
// banner loads at 1.2 s, so the try at about 1.52 s shows it, and running on to 3 s proves that
// the tries then stop.
TEST_F(LevelStart, TheBannerIsTriedEveryHalfSecondUntilItHasLoaded) {
  plainLevel(1);
  start(json::object());
  game.runUntil(1.2);
  EXPECT_TRUE(game.events("ad").empty());
  game.ads->bannerLoaded();
  game.runUntil(3);
  const auto shown = game.events("ad");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]["op"], "banner_show");
  // The routine began in the first frame and tries every 0.5 s of game time after it.
  EXPECT_NEAR(shown[0]["t"].get<double>(), 1.0 / 60 + 1.5, 1.0 / 60);
}

TEST_F(LevelStart, ALoadedBannerIsShownAtOnce) {
  plainLevel(1);
  game.ads->bannerLoaded();
  start(json::object());
  const auto shown = game.events("ad");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]["frame"], 1);
}

struct LivesCase {
  int level;
  bool video;
  int lives;
};

void PrintTo(const LivesCase& c, std::ostream* os) { *os << "level " << c.level << (c.video ? " video" : ""); }

class BossLives : public LevelStart, public ::testing::WithParamInterface<LivesCase> {};

TEST_P(BossLives, FollowTheLevel) {
  const auto& c = GetParam();
  // The course has a monster and no finish platform, which a boss level accepts. The file goes
  // into the folder that the video setting selects.
  level(c.level, {kayit("Parca2", -100), kayit("Canavar", 0)}, c.video ? "VideoBolumler" : "BolumlerXML");
  BolumlerYonetimi& b = startLevel(c.level, {{"videoBolumler", c.video}});
  ASSERT_FALSE(game.halt.halted()) << game.halt.reason();
  EXPECT_EQ(b.bolumturu, BolumTurleri::Boss);
  ASSERT_TRUE(b.canavar);
  EXPECT_EQ(b.canavar->canAdedi, c.lives);
  EXPECT_FALSE(b.kamera->takip) << "the camera frames the monster during its show";
}

// Lives grow from 1 at level 4 to 2 at level 9 and stay at 3 for both 21 and 27. The video set
// counts differently: its level 5 already has 3.
INSTANTIATE_TEST_SUITE_P(Levels, BossLives,
                         ::testing::Values(LivesCase{4, false, 1}, LivesCase{9, false, 2}, LivesCase{21, false, 3},
                                           LivesCase{27, false, 3}, LivesCase{5, true, 3}),
                         [](const auto& info) {
                           return "Level" + std::to_string(info.param.level) + (info.param.video ? "Video" : "");
                         });

// The file exists in VideoBolumler alone, so reading the usual folder would halt the start.
TEST_F(LevelStart, TheAlternativeSetReadsItsOwnFolder) {
  level(3, {kayit("Parca2", 0), kayit("Bitis", 10)}, "VideoBolumler");
  BolumlerYonetimi& b = startLevel(3, {{"videoBolumler", true}});
  ASSERT_FALSE(game.halt.halted()) << game.halt.reason();
  EXPECT_EQ(b.bolumturu, BolumTurleri::Normal);
  EXPECT_EQ(placed().size(), 2u);
}

TEST_F(LevelStart, SkiesComeFromTheListOfTheLevelType) {
  plainLevel(1);
  level(4, {kayit("Parca2", 0)});
  auto activeSkies = [&] {
    std::vector<std::string> names;
    for (const char* n : {"Gok1", "Gok2", "BossGok"}) {
      // Relies on find() giving null for the skies that the level did not choose.
      if (game.world->find(n)) names.push_back(n);
    }
    return names;
  };
  start(json::object());
  const auto normal = activeSkies();
  ASSERT_EQ(normal.size(), 1u);
  // Either of the two normal skies may be chosen, so the test excludes the boss sky instead of
  // naming one.
  EXPECT_NE(normal[0], "BossGok");
  auto* bulut = game.world->findObjectOfType<BulutHareket>();
  ASSERT_TRUE(bulut->gokyuzu);
  EXPECT_EQ(&bulut->gokyuzu->gameObject(), game.world->find(normal[0]));
  game.runUntil(1);
  // The scene sets a cloud speed of 2, so the rotation is twice the game time, about 2 after one
  // second.
  EXPECT_FLOAT_EQ(bulut->gokyuzu->cloudRotation, static_cast<float>(game.world->time().time) * 2);

  // This replaces the world, so bulut and b's scene objects must not be used from here on.
  startLevel(4);
  EXPECT_EQ(activeSkies(), std::vector<std::string>{"BossGok"});
}

// Sifirla must clear both the course and what was added under Eklenecekler before NesneleriOlustur
// places the level again. Leftovers would show as 6 objects instead of 3 and 10 blocks instead of
// 5, and the last id of 4 shows that numbering began again at 0.
TEST_F(LevelStart, AResetLeavesACleanCourseForTheReplay) {
  level(1, {kayit("Parca2", 0), kayit("Parca2", 10), kayit("Bitis", 20)});
  BolumlerYonetimi& b = start(json::object());
  game.world->spawn("Kan", game.world->find("Eklenecekler"));
  game.frame();
  b.Sifirla();
  b.NesneleriOlustur();
  game.frame();
  EXPECT_EQ(placed().size(), 3u);
  EXPECT_EQ(game.world->find("Eklenecekler")->childCount(), 0u);
  EXPECT_EQ(game.world->findObjectsOfType<ZeminBlok>().size(), 5u);
  ASSERT_EQ(b.siralitumzeminler->size(), 5u);
  EXPECT_EQ((*b.siralitumzeminler)[4]->id, 4);
}

TEST_F(LevelStart, TheNextSceneLoadStartsTheNextLevelWithTheSameManagers) {
  plainLevel(1);
  plainLevel(2);
  start(json::object());
  OyunYonetimi* oyun = game.world->findObjectOfType<OyunYonetimi>();
  oyun->BolumTamamlandi(false);
  game.scenes->reloadActive();
  // frame() updates the scene manager after the world's own frame, so a second frame is run to
  // give the reloaded scene time to start its level.
  game.frame();
  game.frame();
  ASSERT_FALSE(game.halt.halted()) << game.halt.reason();
  const auto levels = game.events("level");
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[1]["number"], 2);
  // The scene file holds both managers, so the reload brings them in again; exactly one of each
  // may remain, and the new level controller must be bound to the old OyunYonetimi.
  EXPECT_EQ(game.world->findObjectsOfType<OyunYonetimi>().size(), 1u);
  EXPECT_EQ(game.world->findObjectsOfType<ReklamYonetimi>().size(), 1u);
  EXPECT_EQ(game.world->findObjectOfType<BolumlerYonetimi>()->oyunYonetimi.get(), oyun);
  EXPECT_EQ(placed().size(), 2u) << "the course of the new scene only";
}

// The old chef is destroyed and replaced under the same name with no frame in between, so
// OyuncuDegisti must find the new one at once and pass it on to the camera.
TEST_F(LevelStart, ANewChefBecomesTheCamerasTarget) {
  plainLevel(1);
  BolumlerYonetimi& b = start(json::object());
  game.world->destroy(*game.world->find(std::string(kSefAdi)));
  engine::GameObject& yeni = game.world->createObject(std::string(kSefAdi));
  yeni.addComponent<Oyuncu>();
  game.world->initialise(yeni);
  b.OyuncuDegisti();
  EXPECT_EQ(b.oyuncu.get(), yeni.getComponent<Oyuncu>());
  EXPECT_EQ(b.kamera->hedef.get(), yeni.getComponent<Oyuncu>());
}

struct BadLevel {
  const char* name;
  const char* text;  // nullptr: no file at all
  const char* message;
};

void PrintTo(const BadLevel& c, std::ostream* os) { *os << c.name; }

class BrokenLevel : public LevelStart, public ::testing::WithParamInterface<BadLevel> {};

// Level 25 is used because the spacing check is due there: with 3 videos it would lower the
// spacing to 4 and clear the count. Finding 3 and 5 unchanged shows that the file is checked
// before anything is stored or placed.
TEST_P(BrokenLevel, StopsTheStartWithAClearMessageAndTouchesNothing) {
  const auto& c = GetParam();
  if (c.text) writeFile(game.content() / "Resources/BolumlerXML/Bolum25.xml", c.text);
  game.store->setInt("IzlenenReklam", 3);
  game.store->setInt("ReklamSıklık", 5);
  startLevel(25);
  ASSERT_TRUE(game.halt.halted());
  EXPECT_NE(game.halt.reason().find(c.message), std::string::npos) << game.halt.reason();
  EXPECT_NE(game.halt.reason().find("BolumlerXML/Bolum25"), std::string::npos) << game.halt.reason();
  EXPECT_EQ(game.store->getInt("IzlenenReklam"), 3) << "the spacing check did not run";
  EXPECT_EQ(game.store->getInt("ReklamSıklık"), 5);
  EXPECT_TRUE(placed().empty());
  EXPECT_TRUE(game.events("level").empty());
  EXPECT_TRUE(game.events("attribution").empty());
}

std::string levelText(const char* isim, const char* ebeveyn) {
  return levelXmlText(
      std::vector<NesneVerileri>{{.isim = isim, .ebeveyn = ebeveyn, .SkalaX = 1, .SkalaY = 1, .SkalaZ = 1}});
}
// BadLevel keeps bare pointers into these two strings, so they live at namespace scope;
// temporaries would be gone before the tests run.
const std::string kUnknownParent = levelText("Parca2", "Yok");
const std::string kUnknownTemplate = levelText("Hayalet", "Platformlar");

// The last two files are well formed and have a single fault: Parca2 has a template but its parent
// is unknown, and Platformlar exists but Hayalet has no template. So it is clear which check
// stopped the start.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenLevel,
    ::testing::Values(BadLevel{"Missing", nullptr, "no such level file"},
                      BadLevel{"NotXml", "<BolumXML><BolumNesneleri>", "not a level file"},
                      BadLevel{"OtherRoot", "<Bolum><BolumNesneleri/></Bolum>", "the root element is \"Bolum\""},
                      BadLevel{"UnknownParent", kUnknownParent.c_str(), "no object named \"Yok\""},
                      BadLevel{"UnknownTemplate", kUnknownTemplate.c_str(), "no template \"Prefabs/Hayalet\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::test
