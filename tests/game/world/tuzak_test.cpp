/*
 * Tests how traps choose their impact sounds, how often the woman screams, and when a death zone
 * catches. The clip draw is checked on its own first, then through traps that keep the last index
 * in the store under their object name, so traps with the same name share it. The scream is
 * checked through the recorded sound events, and the death rule as a plain table of flags.
 */
#include <set>

#include "engine/scene/resources.h"
#include "game/common/ses.h"
#include "game/world/hatun.h"
#include "game/world/olum.h"
#include "game/world/ses_dongusu.h"
#include "tests/game/world/world_fixture.h"

namespace game::test {
namespace {

class SesSecimi : public WorldFixture, public ::testing::WithParamInterface<int> {};

TEST_P(SesSecimi, NeverRepeatsTheLastClipAndReachesEveryOther) {
  const int adet = GetParam();
  std::set<int> gorulen;
  int son = 0;
  // The last index starts at 0, so the first draw is never 0, yet 0 must turn up later for the set
  // to be complete. With two clips the draws simply alternate.
  for (int i = 0; i < 200; ++i) {
    const int secilen = farkliSec(world->random(), adet, son);
    ASSERT_NE(secilen, son);
    ASSERT_GE(secilen, 0);
    ASSERT_LT(secilen, adet);
    gorulen.insert(secilen);
    son = secilen;
  }
  EXPECT_EQ(static_cast<int>(gorulen.size()), adet);
}

// Two is the smallest count that can avoid a repeat.
INSTANTIATE_TEST_SUITE_P(Adet, SesSecimi, ::testing::Values(2, 3, 5));

// With one clip the draw has to return the last index again; with none it returns -1, which is no
// valid index.
TEST_F(WorldFixture, ASingleClipOrNoneEndsTheDraw) {
  EXPECT_EQ(farkliSec(world->random(), 1, 0), 0);
  EXPECT_EQ(farkliSec(world->random(), 0, 0), -1);
}

class SesDongusuTuzak : public WorldFixture {
 protected:
  template <class T>
  T& tuzak(const std::string& ad, int klipler) {
    engine::GameObject& o = world->createObject(ad);
    auto& t = o.addComponent<T>();
    // Clips are named after the trap, "Giyotin_0", "Giyotin_1" and so on, and are in the list
    // before the creation hooks run.
    for (int i = 0; i < klipler; ++i) t.sesler.emplace_back(ad + "_" + std::to_string(i));
    world->initialise(o);
    return t;
  }
};

TEST_F(SesDongusuTuzak, TheFirstImpactNeverPlaysClipZeroAndTheIndexIsStoredByName) {
  auto& giyotin = tuzak<Giyotin>("Giyotin", 3);
  // Creation has already stored 0; the default of -1 would show if it had not.
  EXPECT_EQ(store->getInt("Giyotin", -1), 0);
  for (int i = 0; i < 20; ++i) {
    const int once = store->getInt("Giyotin");
    giyotin.SesCal();
    EXPECT_NE(giyotin.sesno, once);
    EXPECT_EQ(store->getInt("Giyotin"), giyotin.sesno);
  }
}

// Two clips leave one choice per draw, so the results are exact: the stored index goes 0, 1, 0, 1
// across both traps.
TEST_F(SesDongusuTuzak, TrapsOfOneNameAvoidEachOthersLastClip) {
  auto& a = tuzak<Dikenler>("Dikenler", 2);
  auto& b = tuzak<Dikenler>("Dikenler", 2);
  a.SesCal();
  EXPECT_EQ(a.sesno, 1);
  b.SesCal();
  EXPECT_EQ(b.sesno, 0);  // a played 1 last
  a.SesCal();
  EXPECT_EQ(a.sesno, 1);
}

TEST_F(SesDongusuTuzak, ASingleClipTrapPlaysItEveryTimeAndAnEmptyOneStaysSilent) {
  auto& press = tuzak<PressMakinasi>("Press", 1);
  press.SesCal();
  press.SesCal();
  EXPECT_EQ(press.sesno, 0);
  auto& asansor = tuzak<Asansor>("Asansor", 0);
  asansor.SesCal();
  // The -1 drawn from an empty list must not end up in `sesno`.
  EXPECT_EQ(asansor.sesno, 0);
}

TEST_F(WorldFixture, TheWomanScreamsOnceAtHalfVolumeHoweverOftenSheIsCut) {
  engine::Resources resources(worldTypes(), std::filesystem::path(KORVALEN_SOURCE_DIR) / "content");
  ses.yonetici(*world, resources);
  engine::GameObject& o = world->createObject("Hatun");
  auto& hatun = o.addComponent<Hatun>();
  for (const char* ad : {"hatun_ciglik_1", "hatun_ciglik_2"}) coz(*world, hatun.sesler.emplace_back(ad));
  world->initialise(o);
  // The calls are a second apart, so the single scream holds over time and not just within one
  // frame.
  for (int i = 0; i < 5; ++i) {
    hatun.Bagir();
    frames(60);
  }
  const auto sesler = events("sound");
  ASSERT_EQ(sesler.size(), 1u);
  EXPECT_EQ(sesler[0]["op"], "SesCal");
  // Either take may be drawn, so only the common start of the name is checked.
  EXPECT_TRUE(sesler[0]["clip"].get<std::string>().starts_with("hatun_ciglik_"));
  EXPECT_DOUBLE_EQ(sesler[0]["volume"].get<double>(), 0.5);
}

struct OlumDurumu {
  bool bicakVar, carpti, gurz, yakalar;
};
void PrintTo(const OlumDurumu& d, std::ostream* os) {
  *os << (d.bicakVar ? "knife" : "no knife") << (d.carpti ? ", in a zone" : "") << (d.gurz ? ", mace" : "");
}
class OlumTablosu : public ::testing::TestWithParam<OlumDurumu> {};

TEST_P(OlumTablosu, OnlyAKnifeAlreadyInADeathZoneShieldsAndNeverFromAMace) {
  const OlumDurumu d = GetParam();
  EXPECT_EQ(Olum::yakalarMi(d.bicakVar, d.carpti, d.gurz), d.yakalar);
}

// The one row that does not catch has a knife, already in a zone, and no mace. Taking away the
// knife or the zone, or adding the mace, makes the zone catch again.
INSTANTIATE_TEST_SUITE_P(Olum, OlumTablosu,
                         ::testing::Values(OlumDurumu{false, false, false, true}, OlumDurumu{false, false, true, true},
                                           OlumDurumu{true, false, false, true}, OlumDurumu{true, true, false, false},
                                           OlumDurumu{true, true, true, true}));

}  // namespace
}  // namespace game::test
