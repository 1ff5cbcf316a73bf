/*
 * Checks the component that keeps the level number, the gold and the advert counters in the
 * key-value store: what it writes at a first start, which stored values it keeps or replaces, and
 * where the level to play differs from the stored one. A test first fills the store if it needs
 * to, then calls create(), which sets the component's fields and runs its start-up. Start-up reads
 * both the store and the fields, so both have to be ready by then.
 */
#include <gtest/gtest.h>

#include "game/control/oyun_yonetimi.h"
#include "tests/game/control/game_world.h"

namespace game::test {
namespace {

// The progress store on an object of its own, as the game scene holds it.
class ProgressStore : public ::testing::Test {
 protected:
  // The store is provided before an object exists, because the component uses it while it starts.
  // The world gets a plain pointer, and game keeps the store.
  ProgressStore() {
    game.world = std::make_unique<engine::World>(gameTypes());
    game.world->provide<engine::Store>(game.store.get());
  }

  // configure runs after the component is added and before initialise, so start-up already sees
  // the fields it sets. A duplicate removes itself during this call, so a caller that creates one
  // ignores the result.
  OyunYonetimi& create(const std::function<void(OyunYonetimi&)>& configure = {}) {
    engine::GameObject& o = game.world->createObject("OyunYonetimi");
    auto& oyun = o.addComponent<OyunYonetimi>();
    if (configure) configure(oyun);
    game.world->initialise(o);
    return oyun;
  }

  engine::Store& store() { return *game.store; }

  GameWorld game;
};

TEST_F(ProgressStore, FirstRunWritesItsValues) {
  OyunYonetimi& oyun = create();
  // Reading with -1 as the fallback tells a key written as 0 from a key that is missing.
  EXPECT_EQ(store().getInt("BölümNo", -1), 1);
  EXPECT_EQ(store().getInt("Altın", -1), 0);
  EXPECT_EQ(store().getInt("ReklamSıklık", -1), 5);
  EXPECT_EQ(store().getInt("IzlenenReklam", -1), 0);
  EXPECT_EQ(oyun.bolumNo, 1);
  EXPECT_EQ(oyun.tamEkranSayac, 0);
}

TEST_F(ProgressStore, FirstRunGoldGrantAndExistingKeysKept) {
  store().setInt("ReklamSıklık", 0);
  store().setInt("BölümNo", 12);
  OyunYonetimi& oyun = create([](OyunYonetimi& o) { o.baslangictaParaVer = true; });
  EXPECT_EQ(store().getInt("Altın"), 1000000);
  EXPECT_EQ(store().getInt("ReklamSıklık", -1), 0) << "an existing key keeps its value, also 0";
  EXPECT_EQ(oyun.bolumNo, 12);
}

TEST_F(ProgressStore, PlayWrapsAtTheLastLevelInMemoryOnly) {
  store().setInt("BölümNo", 29);
  OyunYonetimi& oyun = create([](OyunYonetimi& o) { o.sonBolumNo = 30; });
  EXPECT_EQ(oyun.BolumNoNedir(), 29);
  // 29 goes up to 30 in the store. That equals sonBolumNo, so play begins again at 1. The next
  // completion that is not a replay counts from this 1 and stores 2, not 31.
  oyun.BolumTamamlandi(false);
  EXPECT_EQ(store().getInt("BölümNo"), 30);
  EXPECT_EQ(oyun.BolumNoNedir(), 1);
  EXPECT_EQ(oyun.bolumNo, 1);
  EXPECT_EQ(store().getInt("BölümNo"), 30) << "the stored number is not touched by the wrap";
  oyun.BolumTamamlandi(true);
  EXPECT_EQ(store().getInt("BölümNo"), 30) << "a replay counts nothing";
  oyun.BolumTamamlandi(false);
  EXPECT_EQ(store().getInt("BölümNo"), 2);
}

TEST_F(ProgressStore, NoWrapWhenTheLastLevelIsUnset) {
  store().setInt("BölümNo", 500);
  OyunYonetimi& oyun = create();
  EXPECT_EQ(oyun.BolumNoNedir(), 500) << "sonBolumNo 0 means no wrap";
}

// What a broken or stale store holds under the level key, and the level play starts from.
struct StoredLevel {
  const char* name;
  std::function<void(engine::Store&)> write;
  int level;       // BolumNoNedir with sonBolumNo 6
  int storedThen;  // "BölümNo" after start-up
};

// Gives test output the case name instead of the bytes of the struct.
void PrintTo(const StoredLevel& c, std::ostream* os) { *os << c.name; }

class StoredLevels : public ProgressStore, public ::testing::WithParamInterface<StoredLevel> {};

TEST_P(StoredLevels, StartAtALevelThatExists) {
  GetParam().write(store());
  OyunYonetimi& oyun = create([](OyunYonetimi& o) { o.sonBolumNo = 6; });
  EXPECT_EQ(oyun.BolumNoNedir(), GetParam().level);
  EXPECT_EQ(store().getInt("BölümNo"), GetParam().storedThen);
}

// Text and numbers below 1 are replaced by 1 in the store too. A number at or past sonBolumNo 6
// stays stored and only play falls back, so 40 is kept while level 1 is played.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredLevels,
    ::testing::Values(StoredLevel{"Text", [](engine::Store& s) { s.setString("BölümNo", "beş"); }, 1, 1},
                      StoredLevel{"Zero", [](engine::Store& s) { s.setInt("BölümNo", 0); }, 1, 1},
                      StoredLevel{"Negative", [](engine::Store& s) { s.setInt("BölümNo", -5); }, 1, 1},
                      StoredLevel{"AtTheLast", [](engine::Store& s) { s.setInt("BölümNo", 6); }, 1, 6},
                      StoredLevel{"PastTheLast", [](engine::Store& s) { s.setInt("BölümNo", 40); }, 1, 40},
                      StoredLevel{"Playable", [](engine::Store& s) { s.setInt("BölümNo", 5); }, 5, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressStore, GoldThatCannotBeReadIsKeptNotOverwritten) {
  store().setString("Altın", "çok");
  OyunYonetimi& oyun = create();
  oyun.PuanEkle(10);
  // AltinKaydet is the second way to write gold, here with a total built on a balance that is not
  // a number. It must leave the text alone just as PuanEkle does.
  oyun.AltinKaydet(oyun.AltinMiktariNedir() + 10);
  EXPECT_EQ(store().getString("Altın"), "çok");
  store().setInt("Altın", 70);  // mended by hand: counting goes on
  oyun.PuanEkle(10);
  EXPECT_EQ(store().getInt("Altın"), 80);
}

TEST_F(ProgressStore, TestModeAlwaysPlaysItsLevelYetCompletesLevels) {
  OyunYonetimi& oyun = create([](OyunYonetimi& o) {
    o.testBolumu = true;
    o.bolumNumarasi = 17;
  });
  EXPECT_EQ(oyun.BolumNoNedir(), 17);
  // Completion counts on from the stored level 1, not from test level 17, so the store goes to 2.
  oyun.BolumTamamlandi(false);
  EXPECT_EQ(oyun.BolumNoNedir(), 17);
  EXPECT_EQ(store().getInt("BölümNo"), 2);
}

TEST_F(ProgressStore, CountersAndSpacing) {
  OyunYonetimi& oyun = create();
  oyun.IstegeBagliReklamIzledi();
  oyun.IstegeBagliReklamIzledi();
  EXPECT_EQ(oyun.IstegeBagliKacReklamIzledi(), 2);
  oyun.IstegeBagliReklamIzlemeSayaciniSifirla();
  EXPECT_EQ(oyun.IstegeBagliKacReklamIzledi(), 0);
  for (int i = 0; i < 7; ++i) oyun.ReklamIzlemeyiRedHakkiniAzalt();
  EXPECT_EQ(oyun.ReklamIzlemeyiRedHakkiNedir(), 0) << "never below 0";
  oyun.PuanEkle(30);
  // AltinKaydet takes the new total, not an amount to add: 30 is read, 35 is passed and 35 is
  // stored.
  oyun.AltinKaydet(oyun.AltinMiktariNedir() + 5);
  EXPECT_EQ(oyun.AltinMiktariNedir(), 35);
}

TEST_F(ProgressStore, ASecondStoreRemovesItselfAndTheFirstStaysInCharge) {
  OyunYonetimi& first = create();
  first.BolumTamamlandi(false);
  // The store holds 2 at this point. If the duplicate took over, or made the first one load again,
  // BolumNoNedir would give 2 instead of 40.
  first.bolumNo = 40;  // in memory only
  create();
  const auto stores = game.world->findObjectsOfType<OyunYonetimi>();
  ASSERT_EQ(stores.size(), 1u);
  EXPECT_EQ(stores[0], &first);
  EXPECT_EQ(first.BolumNoNedir(), 40);
  EXPECT_EQ(OyunYonetimi::gameobject.get(), &first.gameObject());
}

TEST_F(ProgressStore, ADuplicateWithTheEraseSwitchStillErases) {
  OyunYonetimi& first = create();
  store().setString("İlkBuz", "Gösterildi");
  // The duplicate both erases and removes itself within this call. It must not write first-run
  // values afterwards, as the store is expected to end up empty.
  create([](OyunYonetimi& o) { o.playerPrefsleriTemizle = true; });
  EXPECT_TRUE(store().entries().empty()) << "every key goes, not only the store's own";
  EXPECT_EQ(game.world->findObjectsOfType<OyunYonetimi>().size(), 1u);
  EXPECT_EQ(first.bolumNo, 1);
}

}  // namespace
}  // namespace game::test
