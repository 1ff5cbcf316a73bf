#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/world.h"
#include "engine/render/scene/render_scene.h"
#include "engine/scene/resources.h"
#include "game/player/bicak.h"
#include "game/player/bicak_sapi.h"
#include "tests/support/game_types.h"

namespace game {
namespace {

using korvalen::test::gameTypes;

constexpr int kBicakSayisi = 12;

// The shipped knives, each made from its own template.
class BicakGorunum : public ::testing::TestWithParam<int> {
 protected:
  BicakGorunum() : resources(gameTypes(), std::filesystem::path(KORVALEN_SOURCE_DIR) / "content") {
    resources.loadTemplates();
    const engine::Template* sablon = resources.findTemplate("Bicak" + std::to_string(GetParam()));
    if (!sablon) throw std::runtime_error("no knife template");
    bicak = &resources.instantiate(world, *sablon);
    world.frame(1.0 / 60);
  }
  ~BicakGorunum() override { world.clear(); }

  engine::GameObject& parca(int i) {
    return *bicak->getComponent<Bicak>()->uzayanBolum->getComponent<BicakUzayanBolum>()->parcalar[static_cast<size_t>(
        i)];
  }
  engine::GameObject& sap() { return *bicak->getComponent<BicakSapi>()->sap; }

  engine::World world{gameTypes(), 5};
  engine::Resources resources;
  engine::GameObject* bicak = nullptr;
};

// However a knife is drawn, it grows and stands as every knife does: the growth step is a piece's
// drawn height, and the tip's drawn height sets where the growth starts.
TEST_P(BicakGorunum, DrawsItsPiecesAndTipAtTheHeightsTheGrowthReads) {
  const auto* uzayan = bicak->getComponent<Bicak>()->uzayanBolum->getComponent<BicakUzayanBolum>();
  ASSERT_EQ(uzayan->parcalar.size(), 12u);
  EXPECT_NEAR(uzayan->mesafe, 0.8f, 1e-4);
  glm::vec3 mn, mx;
  ASSERT_TRUE(engine::render::RenderScene::bounds(*bicak->getComponent<Bicak>()->ucBolum, mn, mx));
  EXPECT_NEAR(mx.y - mn.y, 1.0f, 1e-4);
  parca(0).setActive(true);
  ASSERT_TRUE(engine::render::RenderScene::bounds(parca(0), mn, mx));
  EXPECT_GE(mx.x - mn.x, 0.6f) << "wide enough to read at phone size";
}

// The handle rides on the newest piece, under the chef's feet; with no piece shown, or once a
// broken knife's pieces have flown, there is no handle.
TEST_P(BicakGorunum, TheHandleRidesOnTheNewestPieceAndGoesWithABreak) {
  ASSERT_TRUE(bicak->getComponent<BicakSapi>() && bicak->getComponent<BicakSapi>()->sap);
  EXPECT_FALSE(sap().activeSelf()) << "a knife not yet grown";
  for (int i = 0; i < 3; ++i) {
    parca(i).setActive(true);
    world.frame(1.0 / 60);
    EXPECT_TRUE(sap().activeSelf());
    EXPECT_EQ(sap().localPosition(), parca(i).localPosition()) << "piece " << i;
  }
  bicak->getComponent<Bicak>()->BicakKirilsin();
  world.frame(1.0 / 60);
  EXPECT_FALSE(sap().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Bicaklar, BicakGorunum, ::testing::Range(1, kBicakSayisi + 1),
                         [](const ::testing::TestParamInfo<int>& i) { return "Bicak" + std::to_string(i.param); });

}  // namespace
}  // namespace game
