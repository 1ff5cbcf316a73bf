/*
 * Exercises cutting and exploding cubes, and what each does to the group that holds them. The
 * fixture builds a tagged holder full of cubes under a parent; a test then runs the creation hooks
 * on the root and cuts or shatters through the cubes or their ice block. A cut moves a cube out of
 * its group, so the group's child count is the measure of what is left, while an explosion only
 * marks the cube. The holder's tag decides whether the group tests can pass at all.
 */
#include <vector>

#include "game/world/buz_kup.h"
#include "game/world/kup.h"
#include "tests/game/world/world_fixture.h"

namespace game::test {
namespace {

class KupGrubu : public WorldFixture {
 protected:
  // A group of `adet` cubes under a holder, tagged as given; creation hooks run at the end.
  engine::GameObject& grup(int adet, const std::string& etiket, engine::GameObject* ust = nullptr) {
    // Cutting moves a cube to the group's parent, so the tests that cut pass one in `ust`. Cubes
    // are appended to `kupler` across calls, so a second group's cubes follow the first's.
    engine::GameObject& g = world->createObject("Grup", ust);
    g.setTag(etiket);
    for (int i = 0; i < adet; ++i) {
      engine::GameObject& k = world->createObject("Kup " + std::to_string(i), &g);
      kupler.push_back(&k.addComponent<Kup>());
    }
    return g;
  }
  void kur(engine::GameObject& kok) { world->initialise(kok); }

  std::vector<Kup*> kupler;
};

struct YuzdeDurumu {
  int adet;
  int kesilen;
  bool yuzde;  // fewer than 70 % left
  bool bos;
};
void PrintTo(const YuzdeDurumu& d, std::ostream* os) { *os << d.kesilen << " of " << d.adet << " cut"; }

class KupYuzde : public KupGrubu, public ::testing::WithParamInterface<YuzdeDurumu> {};

// The group tests are asked of cube 0, which is itself cut as soon as `kesilen` is above 0: a cut
// cube must still answer for the group it came from.
TEST_P(KupYuzde, GroupTestsFollowTheCubesLeft) {
  const YuzdeDurumu d = GetParam();
  engine::GameObject& kok = world->createObject("Kutu");
  engine::GameObject& g = grup(d.adet, "Kutu", &kok);
  kur(kok);
  for (int i = 0; i < d.kesilen; ++i) kupler[static_cast<size_t>(i)]->YokEt();
  EXPECT_EQ(g.childCount(), static_cast<size_t>(d.adet - d.kesilen));
  EXPECT_EQ(kupler[0]->CocukYuzdeKontrol(), d.yuzde);
  EXPECT_EQ(kupler[0]->CocukKontrol(), d.bos);
}

// The limit is strict: 7 of 10 left is exactly 70 % and fails, 6 of 10 passes. With three cubes
// one cut is enough, since 2 of 3 is about 67 %. An empty group passes both tests.
INSTANTIATE_TEST_SUITE_P(Kutu, KupYuzde,
                         ::testing::Values(YuzdeDurumu{10, 0, false, false}, YuzdeDurumu{10, 3, false, false},
                                           YuzdeDurumu{10, 4, true, false}, YuzdeDurumu{10, 10, true, true},
                                           YuzdeDurumu{3, 1, true, false}, YuzdeDurumu{1, 1, true, true}));

TEST_F(KupGrubu, CuttingTwiceOrCuttingAnExplodedCubeDoesNothing) {
  engine::GameObject& kok = world->createObject("Kutu");
  engine::GameObject& g = grup(4, "Kutu", &kok);
  kur(kok);
  kupler[0]->YokEt();
  kupler[0]->YokEt();
  EXPECT_EQ(g.childCount(), 3u);
  EXPECT_EQ(kupler[0]->gameObject().parent(), &kok);  // out of the group, beside it

  kupler[1]->Patlat();
  EXPECT_TRUE(kupler[1]->temasYapildi);
  kupler[1]->YokEt();
  EXPECT_EQ(g.childCount(), 3u);  // an exploded cube stays in its group
  EXPECT_EQ(kupler[1]->gameObject().parent(), &g);
}

// The tag alone makes the difference here: the group is as empty as a "Kutu" group that passes.
TEST_F(KupGrubu, PlainIceNeverPassesEitherGroupTest) {
  engine::GameObject& kok = world->createObject("Buz");
  engine::GameObject& g = grup(2, "Buz", &kok);
  kur(kok);
  for (Kup* k : kupler) k->YokEt();
  EXPECT_EQ(g.childCount(), 0u);
  EXPECT_FALSE(kupler[0]->CocukKontrol());
  EXPECT_FALSE(kupler[0]->CocukYuzdeKontrol());
}

TEST_F(KupGrubu, CuttingAnIceCubeDamagesItsBlockAndTheLastCutEmptiesTheGroup) {
  engine::GameObject& blok = world->createObject("BuzBlok");
  auto& buz = blok.addComponent<BuzKup>();
  engine::GameObject& g = grup(2, "BuzKüp", &blok);
  // The block is given its group before the creation hooks run.
  buz.kupler = &g;
  kur(blok);
  EXPECT_FALSE(buz.hasarli);
  kupler[0]->YokEt();
  EXPECT_TRUE(buz.hasarli);
  kupler[1]->YokEt();
  EXPECT_TRUE(kupler[1]->CocukKontrol());
}

// Both blocks share one store, so the entry written by the first shatter is what keeps the second
// block's indicator showing.
TEST_F(KupGrubu, TheFirstShatterEverStoresItAndHidesOnlyThatIndicator) {
  auto blokKur = [&](const std::string& ad) -> BuzKup& {
    engine::GameObject& blok = world->createObject(ad);
    auto& buz = blok.addComponent<BuzKup>();
    buz.kupler = &grup(3, "BuzKüp", &blok);
    buz.gosterge = &world->createObject("Gosterge", &blok);
    kur(blok);
    return buz;
  };
  BuzKup& ilk = blokKur("Buz1");
  BuzKup& ikinci = blokKur("Buz2");

  ilk.Patlat();
  EXPECT_EQ(store->getString("İlkBuz"), "Gösterildi");
  EXPECT_FALSE(ilk.gosterge->activeSelf());
  for (engine::GameObject* k : ilk.kupler->children()) EXPECT_TRUE(k->getComponent<Kup>()->temasYapildi);
  EXPECT_EQ(ilk.kupler->childCount(), 3u);  // exploded cubes stay in the group

  ikinci.Patlat();
  EXPECT_TRUE(ikinci.gosterge->activeSelf());

  // A block without an indicator shatters safely.
  engine::GameObject& ucuncu = world->createObject("Buz3");
  // Its cube group is unset as well, yet the shatter must still mark the block as damaged.
  auto& buz3 = ucuncu.addComponent<BuzKup>();
  kur(ucuncu);
  buz3.Patlat();
  EXPECT_TRUE(buz3.hasarli);
}

}  // namespace
}  // namespace game::test
