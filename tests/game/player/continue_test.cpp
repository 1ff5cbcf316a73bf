/*
 * Checks that a chef who continues after a fall is put on the block after the one he last stood
 * on, with his feet on its top. The fixture builds a row of blocks and a chef by hand and calls
 * the continue method without running a frame. The parameter moves each block's origin relative to
 * its top, so a placement that relied on the origin would fail in some of the cases.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/physics/scene/physics_components.h"
#include "engine/physics/scene/physics_system.h"
#include "engine/render/scene/render_components.h"
#include "game/common/sef_adi.h"
#include "game/control/bolumler_yonetimi.h"
#include "game/control/zemin_blok.h"
#include "game/control/zemin_yonetimi.h"
#include "game/player/oyuncu.h"
#include "tests/support/game_types.h"

namespace game {
namespace {

// Three blocks whose tops lie at `top`, their pieces `offset` below their origin, and a chef 2 tall
// who last stood on the first block.
class Continue : public ::testing::TestWithParam<float> {
 protected:
  // The world has to exist before the physics system that takes it, which the order of the members
  // ensures.
  Continue() : physics(world) {
    controller = &world.spawn("BolumlerYonetimi").addComponent<BolumlerYonetimi>();
    controller->zeminYonetimi = &world.spawn("ZeminYonetimi").addComponent<ZeminYonetimi>();
    for (int i = 0; i < 3; ++i) {
      engine::GameObject& o = world.spawn("Blok " + std::to_string(i));
      o.setTag("Zemin");
      // The origin moves by the parameter while the top stays put. For -2 the block sits at y = 1,
      // its piece at 1 + 2 - 1 = 2, and a box 2 high around that reaches from 1 to 3, which is
      // kTop.
      o.setPosition({5.0f * static_cast<float>(i), kTop + GetParam(), 0});
      auto& b = o.addComponent<ZeminBlok>();
      b.id = i;
      engine::GameObject& parca = world.spawn("Parca", &o);
      parca.setTag("Zemin");
      parca.setLocalPosition({0, -GetParam() - 1, 0});
      parca.addComponent<engine::physics::Rigidbody>().isKinematic = true;
      parca.addComponent<engine::physics::BoxCollider>().setGeometry({0, 0, 0}, {5, 2, 6});
      // Blocks are pushed in the order of their ids, so a block's place in the list equals its id.
      controller->zeminYonetimi->tumzeminler->push_back(&b);
      blocks[i] = &o;
    }
    engine::GameObject& sef = world.spawn(std::string(kSefAdi));
    sef.setPosition({1, 10, 0});
    sef.addComponent<engine::render::BoxRenderer>().size = {1, 2, 1};
    sef.addComponent<engine::physics::Rigidbody>();
    sef.addComponent<engine::physics::BoxCollider>().setGeometry({0, 0, 0}, {1, 2, 1});
    // Added after the renderer and the collider, because the half height is already expected to be
    // 1 before any frame has run.
    chef = &sef.addComponent<Oyuncu>();
    // Set by hand, since no frame runs in which the chef could land on a block.
    chef->aktifzemin = blocks[0];
    controller->oyuncu = chef;
  }

  static constexpr float kTop = 3;
  engine::World world{korvalen::test::gameTypes(), 11};
  engine::physics::PhysicsSystem physics;
  BolumlerYonetimi* controller = nullptr;
  Oyuncu* chef = nullptr;
  engine::GameObject* blocks[3] = {};
};

TEST_P(Continue, PutsTheChefStandingOnTheNextBlock) {
  // The check on the feet subtracts this half height, so a wrong value ends the test here.
  // Standing on a top at 3, the chef's centre belongs at y = 4.
  ASSERT_FLOAT_EQ(chef->oyuncuyarisiY, 1);
  chef->KaldiginYerdenDevamEt();
  const glm::vec3 p = chef->gameObject().position();
  EXPECT_NEAR(p.x, 5 + chef->oyuncuyarisiX, 1e-4) << "on the block after the one he stood on";
  EXPECT_NEAR(p.y - chef->oyuncuyarisiY, kTop, 1e-3) << "feet on the top, neither in it nor above";
}

// The block's origin at its top (as the shipped blocks have it), at its bottom, and between.
INSTANTIATE_TEST_SUITE_P(Player, Continue, ::testing::Values(0.0f, -2.0f, -1.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                           // The exact float comparisons hold because 0 and -2 are passed through
                           // unchanged.
                           return info.param == 0    ? std::string("OriginOnTop")
                                  : info.param == -2 ? std::string("OriginAtBottom")
                                                     : std::string("OriginInside");
                         });

}  // namespace
}  // namespace game
