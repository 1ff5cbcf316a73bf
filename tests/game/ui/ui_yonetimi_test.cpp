/*
 * Checks on a started level that a newer gold counter update replaces the running one, and that
 * the pulse lasts until the shown value equals the stored gold. A parameterised test then takes
 * the win panel through an accepted multiplier and a finished video, counting the coins sent and
 * the gold they bring to the store.
 */
#include "game/ui/ui_yonetimi.h"

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "tests/game/control/level_fixture.h"

// The gold counter's pulse, and the win panel's multiplier, which pays in flying coins of 10 gold:
// the level's gold times the multiplier, rounded down to a multiple of 10.

namespace game::test {
namespace {

using AltinSayaci = LevelStart;

TEST_F(AltinSayaci, ALaterUpdateTakesOverAndThePulseStopsAtTheStoredGold) {
  plainLevel(7);
  startLevel(7);
  auto& arayuz = *game.world->findObjectOfType<UIYonetimi>();
  game.store->setInt("Altın", 100);
  // Neither value is the stored gold: both would pulse and write for ever.
  arayuz.PuanYazisiniGuncelle(50);
  game.runUntil(game.world->time().unscaledTime + 0.05);
  arayuz.PuanYazisiniGuncelle(70);
  for (int i = 0; i < 30; ++i) {
    game.frame();
    ASSERT_EQ(arayuz.puanYazi->text(), "70") << "the first routine no longer writes its value";
  }
  EXPECT_TRUE(arayuz.puanGosterge->getBool("Tuvesli"));
  // Storing the value already shown lets the pulse end: the flag drops and anim returns to 0.
  game.store->setInt("Altın", 70);
  game.runUntil(game.world->time().unscaledTime + 0.3);
  EXPECT_FALSE(arayuz.puanGosterge->getBool("Tuvesli"));
  EXPECT_EQ(arayuz.anim, 0);
}

struct Katlama {
  int kazanilan;
  int katoran;
  // Coins expected in flight, not gold.
  int paralar;
};
void PrintTo(const Katlama& k, std::ostream* os) { *os << k.kazanilan << " x " << k.katoran; }
// LevelStart is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class Carpan : public LevelStart, public ::testing::WithParamInterface<Katlama> {};

TEST_P(Carpan, AWatchedVideoFliesTheLevelsGoldTimesTheMultiplierAsCoins) {
  const Katlama& k = GetParam();
  plainLevel(7);
  startLevel(7);
  auto& arayuz = *game.world->findObjectOfType<UIYonetimi>();
  game.ads->setRewardedReady(true);
  arayuz.LevelPuanYazisiniGuncelle(k.kazanilan);
  arayuz.KazanmaPaneliniAc(true);
  arayuz.PuanKatlaKabulEdildi(k.katoran);
  game.ads->rewardedFinished(true);
  game.frame();
  int ucan = 0;
  for (const engine::GameObject* o : game.world->find("Arayuz")->children()) ucan += o->name() == "UcanAltin";
  EXPECT_EQ(ucan, k.paralar);
  // Read while the coins still fly, so the difference below is only what they add on landing.
  const int once = game.store->getInt("Altın");
  game.runUntil(game.world->time().unscaledTime + 5);
  EXPECT_EQ(game.store->getInt("Altın") - once, 10 * k.paralar);
  EXPECT_EQ(game.store->getInt("IzlenenReklam"), 1);
}

// 37 x 3 = 111 gives 11 coins and 110 gold; 5 x 1 gives none, yet the video still counts as
// watched.
INSTANTIATE_TEST_SUITE_P(Oranlar, Carpan, ::testing::Values(Katlama{37, 3, 11}, Katlama{5, 1, 0}, Katlama{40, 2, 8}),
                         [](const auto& info) {
                           return std::to_string(info.param.kazanilan) + "x" + std::to_string(info.param.katoran);
                         });

}  // namespace
}  // namespace game::test
