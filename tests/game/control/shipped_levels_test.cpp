/*
 * Opens the real game scene from the content folder, runs one frame and checks the level event,
 * the course and the first-run values. The level is chosen only through the store, so its key has
 * to be set before open().
 */
#include <gtest/gtest.h>

#include "game/control/bolumler_yonetimi.h"
#include "game/control/zemin_yonetimi.h"
#include "tests/game/control/game_world.h"

namespace game::test {
namespace {

class ShippedLevel : public ::testing::TestWithParam<int> {};

// Every shipped level starts in the shipped game scene, ends where a course ends and leaves a
// course to run.
TEST_P(ShippedLevel, StartsInTheGameScene) {
  const int n = GetParam();
  GameWorld game(fs::path(KORVALEN_SOURCE_DIR) / "content");
  game.store->setInt("BölümNo", n);
  game.open("Oyun");
  game.frame();
  // Checked first, because a halted start may lack the events and objects read below, and the halt
  // reason tells more than their absence.
  ASSERT_FALSE(game.halt.halted()) << game.halt.reason();
  const auto levels = game.events("level");
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0]["number"], n);
  EXPECT_EQ(levels[0]["type"], n == 4 ? "Boss" : "Normal");
  const auto& b = *game.world->findObjectOfType<BolumlerYonetimi>();
  EXPECT_GT(b.siralitumzeminler->size(), 10u);
  // Level 4 is the boss level in this range, and the two distance checks hold for normal levels
  // only.
  if (n != 4) {
    EXPECT_GT(b.bitisnesnemesafe, 0) << "a normal level ends on a finish platform";
    EXPECT_GT(b.mesafe, 30);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::Range(1, 5));  // levels 1 to 4

TEST(ShippedScene, AFreshStartIsLevelOneWithTheFirstRunValues) {
  GameWorld game(fs::path(KORVALEN_SOURCE_DIR) / "content");
  game.open("Oyun");
  game.frame();
  ASSERT_FALSE(game.halt.halted()) << game.halt.reason();
  EXPECT_EQ(game.store->getInt("BölümNo"), 1);
  EXPECT_EQ(game.store->getInt("ReklamSıklık"), 5);
  const auto levels = game.events("level");
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0]["type"], "Normal");
  const auto ids = game.events("attribution");
  ASSERT_EQ(ids.size(), 1u);
}

}  // namespace
}  // namespace game::test
