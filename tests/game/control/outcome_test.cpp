/*
 * Drives the level controller through the ways an attempt can end, through gold changes and
 * through spawned effects, then reads the store, the recorded events and the scene. The fixture
 * registers small effect templates and a plain level 7 before a test body runs, and play() starts
 * that level with the template names set on the controller. Tests that depend on removal or on a
 * delay move the world on with frame() or runUntil() before they look.
 */
#include <gtest/gtest.h>

#include "engine/render/scene/render_components.h"
#include "game/world/ekstra_puan.h"
#include "tests/game/control/level_fixture.h"

// The level controller's side of an attempt's end, its gold and its effects.

namespace game::test {
namespace {

class Outcome : public LevelStart {
 protected:
  Outcome() {
    // Effect templates: a few loose pieces each, and a score text.
    const json parca = {
        {"name", "Parca {i}"},
        {"repeat", {3, 1, 1}},
        {"step", {1, 1, 1}},
        {"components", {{{"type", "BoxRenderer"}}, {{"type", "Rigidbody"}}, {{"type", "BoxCollider"}}}}};
    for (const char* name : {"Kan", "Saplanma", "Emoji", "Bonus"})
      template_(name, {{"name", name}, {"children", {parca}}});
    template_("Puan", {{"name", "Puan"}, {"components", {{{"type", "EkstraPuan"}}}}});
    plainLevel(7);
  }

  BolumlerYonetimi& play(const json& store = json::object()) {
    return startLevel(
        7, store,
        {{"kanPrefab", "Kan"}, {"saplanmaPrefab", "Saplanma"}, {"bonusPrefab", "Bonus"}, {"ekstraPuanPrefab", "Puan"}});
  }
  // Counts the ui events that showed the panel, not the panels open now, so a panel opened twice
  // would give 2.
  int panels(const std::string& name) const {
    int n = 0;
    for (const auto& e : game.events("ui")) n += e["name"] == name && e["visible"] == true;
    return n;
  }
  // Needs an object named Eklenecekler in the world, since the result of find is used unchecked.
  // Objects already marked destroyed are left out.
  std::vector<engine::GameObject*> effects() const {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* o : game.world->find("Eklenecekler")->children()) {
      if (!o->destroyed()) out.push_back(o);
    }
    return out;
  }
};

TEST_F(Outcome, GoldWonAddsToTheStoredBalanceAndAReplayStartsTheWonGoldAgain) {
  BolumlerYonetimi& b = play();
  b.AltinEkle(15);
  b.AltinEkle(15);
  EXPECT_EQ(b.kazanilanAltin, 30);
  EXPECT_EQ(game.store->getInt("Altın"), 30);
  // Reward coins land in the store directly; the next change starts from there.
  b.oyunYonetimi->PuanEkle(10);
  b.AltinEkle(5);
  // 30 from the level, 10 put straight into the store and 5 more make 45. A balance cached by the
  // controller would give 35 here.
  EXPECT_EQ(game.store->getInt("Altın"), 45);
  b.AltinAzalt(50);
  EXPECT_EQ(game.store->getInt("Altın"), -5) << "the shop checks the balance; no floor here";
  b.YenidenOyna(false);
  game.frame();
  EXPECT_EQ(b.kazanilanAltin, 0);
  EXPECT_EQ(game.store->getInt("Altın"), -5);
}

TEST_F(Outcome, GoldNeverWrapsAround) {
  BolumlerYonetimi& b = play();
  game.store->setInt("Altın", 2147483600);
  // The sum would be 2147483700, 53 past the largest int, so it has to stop at the limit instead
  // of turning negative.
  b.AltinEkle(100);
  EXPECT_EQ(game.store->getInt("Altın"), 2147483647);
}

TEST_F(Outcome, TheFirstEndOfAnAttemptWinsAndOpensOnePanelASecondLater) {
  BolumlerYonetimi& b = play();
  const int bolum = game.store->getInt("BölümNo");
  // No frame runs between these three calls, so the later two meet an attempt that has ended but
  // whose panel is not open yet.
  b.OyuncuYakalandi();
  b.OyuncuOldu(false);
  b.BolumBitti({0, 0, 0});
  game.runUntil(game.world->time().unscaledTime + 0.9);
  EXPECT_EQ(panels("kaybetmePaneli"), 0);
  game.runUntil(game.world->time().unscaledTime + 0.2);
  EXPECT_EQ(panels("kaybetmePaneli"), 1);
  EXPECT_EQ(panels("kazanmaPaneli"), 0);
  EXPECT_EQ(game.events("capture").size(), 1u);
  EXPECT_TRUE(game.events("death").empty());
  EXPECT_TRUE(game.events("finish").empty());
  EXPECT_EQ(game.store->getInt("BölümNo"), bolum) << "the finish after a capture counts nothing";
}

TEST_F(Outcome, AReplayRemovesTheEffectsButNotARisingScore) {
  BolumlerYonetimi& b = play();
  b.KanDogur({0, 0, 0}, glm::quat(1, 0, 0, 0));
  b.SaplanmaDogur({0, 0, 0}, glm::quat(1, 0, 0, 0));
  b.BonusDogur({0, 0, 0});
  b.EkstraPuanVer({0, 0, 0}, glm::quat(1, 0, 0, 0), 10, 24);
  game.frame();
  // Four spawns give three children, because the score text is not placed under Eklenecekler.
  EXPECT_EQ(effects().size(), 3u);
  b.YenidenOyna(true);
  game.frame();
  EXPECT_TRUE(effects().empty());
  EXPECT_NE(game.world->findObjectOfType<EkstraPuan>(), nullptr);
  EXPECT_TRUE(b.tekrar);
}

TEST_F(Outcome, BloodAndDebrisPiecesGoAfterFiveSeconds) {
  BolumlerYonetimi& b = play();
  b.KanDogur({0, 0, 0}, glm::quat(1, 0, 0, 0));
  game.frame();
  const double t = game.world->time().time;
  game.runUntil(t + 4.9);
  ASSERT_EQ(effects().size(), 1u);
  EXPECT_EQ(effects()[0]->childCount(), 3u);
  game.runUntil(t + 5.1);
  // Only the pieces go. Their parent is still there to be read through effects()[0], now with no
  // children.
  EXPECT_EQ(effects()[0]->childCount(), 0u);
}

// The debris takes the floor's colour: the pair's first for an even block count, its second for an odd.
TEST_F(Outcome, DebrisColourFollowsTheBlockCount) {
  BolumlerYonetimi& b = play();
  for (const auto& [sayac, renk] : {std::pair{40, glm::vec4(1, 0, 0, 1)}, std::pair{41, glm::vec4(0, 0, 1, 1)}}) {
    b.sayac = sayac;
    b.renkgrup = 0;
    b.SaplanmaDogur({0, 0, 0}, glm::quat(1, 0, 0, 0));
    // No frame runs between the two rounds, so the first debris is still present and back() picks
    // the newer one.
    engine::GameObject* debris = effects().back();
    for (engine::GameObject* parca : debris->children()) {
      EXPECT_EQ(parca->getComponent<engine::render::BoxRenderer>()->color, renk) << "sayac " << sayac;
    }
  }
}

}  // namespace
}  // namespace game::test
