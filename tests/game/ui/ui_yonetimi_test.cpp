#include "game/ui/ui_yonetimi.h"

#include <gtest/gtest.h>

#include "tests/game/control/level_fixture.h"

// The win panel's multiplier pays in flying coins of 10 gold: the level's gold times the
// multiplier, rounded down to a multiple of 10.

namespace game::test {
namespace {

struct Katlama {
  int kazanilan;
  int katoran;
  int paralar;
};
void PrintTo(const Katlama& k, std::ostream* os) { *os << k.kazanilan << " x " << k.katoran; }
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
  const int once = game.store->getInt("Altın");
  game.runUntil(game.world->time().unscaledTime + 5);
  EXPECT_EQ(game.store->getInt("Altın") - once, 10 * k.paralar);
  EXPECT_EQ(game.store->getInt("IzlenenReklam"), 1);
}

INSTANTIATE_TEST_SUITE_P(Oranlar, Carpan, ::testing::Values(Katlama{37, 3, 11}, Katlama{5, 1, 0}, Katlama{40, 2, 8}),
                         [](const auto& info) {
                           return std::to_string(info.param.kazanilan) + "x" + std::to_string(info.param.katoran);
                         });

}  // namespace
}  // namespace game::test
