// The reward widgets: flying coins and the offers and scales around the result panels.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/control/oyun_yonetimi.h"
#include "game/ui/altin_fabrikasi.h"
#include "tests/game/control/game_world.h"

namespace game::test {
namespace {

const fs::path kContent = fs::path(KORVALEN_SOURCE_DIR) / "content";

// A canvas with the coin spawner below its middle and the gold counter at the bottom left, so that
// a coin's highest point is its first stop; the coins' template is the game's own.
class Coins : public ::testing::Test {
 protected:
  Coins() {
    fs::create_directories(game.content() / "prefabs" / "ui");
    fs::copy_file(kContent / "prefabs" / "ui" / "UcanAltin.json", game.content() / "prefabs" / "ui" / "UcanAltin.json");
    const json rect = {{"type", "UiRect"}, {"size", {10, 10}}};
    json spawner = {{"name", "AltinFabrikasi"},
                    {"position", {30.7, -120.4, 0}},
                    {"components",
                     {rect,
                      {{"type", "AltinFabrikasi"},
                       {"altinPrefab", "ui/UcanAltin"},
                       {"dogulacakTransform", "Arayuz"},
                       {"puanGosterge", "AltinGosterge"}}}}};
    json counter = {{"name", "AltinGosterge"}, {"position", {-200, -400, 0}}, {"components", {rect}}};
    json canvas = {{"name", "Arayuz"}, {"components", {{{"type", "Canvas"}}}}, {"children", {counter, spawner}}};
    json scene = {{"objects", {{{"name", "OyunYonetimi"}, {"components", {{{"type", "OyunYonetimi"}}}}}, canvas}}};
    writeFile(game.content() / "scenes" / "Oduller.json", scene.dump());
    game.open("Oduller");
    game.frame();
    fabrika = game.world->findObjectOfType<AltinFabrikasi>();
  }

  int gold() const { return game.store->getInt("Altın"); }
  std::vector<engine::GameObject*> coins() const {
    std::vector<engine::GameObject*> out;
    for (auto* c : game.world->find("Arayuz")->children())
      if (c->name() == "UcanAltin" && !c->destroyed()) out.push_back(c);
    return out;
  }

  GameWorld game;
  AltinFabrikasi* fabrika = nullptr;
};

TEST_F(Coins, NoneForNothing) {
  ASSERT_NE(fabrika, nullptr);
  fabrika->ParaDogur(0);
  fabrika->ParaDogur(-3);
  EXPECT_TRUE(coins().empty());
  game.runUntil(3);
  EXPECT_EQ(gold(), 0);
}

// Each coin bursts out to a stop around and above the spawner, rests, flies to the counter and only
// there adds its 10 gold, within the flight's 0.6 to 1.2 seconds.
TEST_F(Coins, EachAddsTenGoldOnArrival) {
  ASSERT_NE(fabrika, nullptr);
  const double start = game.world->time().time;
  fabrika->ParaDogur(5);
  const auto sent = coins();
  ASSERT_EQ(sent.size(), 5u);
  std::map<const engine::GameObject*, glm::vec3> highest;
  for (auto* c : sent) {
    EXPECT_GE(c->localScale().x, 0.5f);
    EXPECT_LE(c->localScale().x, 1.0f);
    EXPECT_EQ(c->localScale().x, c->localScale().y);
    highest[c] = c->localPosition();
  }
  double first = 0, last = 0;
  while (game.world->time().time - start < 2) {
    const int before = gold();
    game.frame();
    const auto flying = coins();
    for (auto* c : flying)
      if (c->localPosition().y > highest[c].y) highest[c] = c->localPosition();
    ASSERT_EQ(gold(), 10 * static_cast<int>(sent.size() - flying.size()));
    if (gold() != before) {
      if (first == 0) first = game.world->time().time - start;
      last = game.world->time().time - start;
    }
  }
  EXPECT_EQ(gold(), 50);
  EXPECT_TRUE(coins().empty());
  EXPECT_GE(first, 0.6);
  EXPECT_LE(last, 1.2 + 3.0 / 60);
  // The spawner's place with its fractions dropped.
  const glm::vec3 yer = fabrika->gameObject().localPosition();
  const float x = std::trunc(yer.x), y = std::trunc(yer.y);
  ASSERT_NE(x, yer.x);
  for (const auto& [coin, stop] : highest) {
    EXPECT_GE(stop.x, x - 200);
    EXPECT_LT(stop.x, x + 200);
    EXPECT_GE(stop.y, y + 100);
    EXPECT_LT(stop.y, y + 300);
  }
}

}  // namespace
}  // namespace game::test
