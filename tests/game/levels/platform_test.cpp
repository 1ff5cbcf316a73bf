/*
 * Tests a level piece and its record: how a Platform gets its length from its children, how it
 * moves as a lift, the PingPong wave, and how BolumNesnesi copies an object's name, parent and
 * transform to saved data and back. The platform tests build their piece through one fixture
 * helper, which sets flags and adds children first and initialises last. The lift tests then run
 * the world frame by frame and keep the extremes they see.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/euler.h"
#include "engine/core/world.h"
#include "game/common/ping_pong.h"
#include "game/control/zemin_blok.h"
#include "game/levels/bolum_nesnesi.h"
#include "game/levels/kaydet_yukle_yonetimi.h"
#include "game/levels/platform.h"
#include "game/world/yuva_isaretleri.h"
#include "tests/support/game_types.h"

namespace game::test {
namespace {

class PlatformPiece : public ::testing::Test {
 protected:
  // A piece with `blocks` floor blocks and `decorations` other children; `more` adds other slots.
  Platform& make(int blocks, int decorations, const std::function<void(Platform&)>& configure = {},
                 const std::function<void(engine::GameObject&)>& more = {}) {
    engine::World& w = world;
    engine::GameObject& o = w.createObject("Parca");
    auto& p = o.addComponent<Platform>();
    if (configure) configure(p);
    for (int i = 0; i < blocks; ++i) w.createObject("Blok", &o).addComponent<ZeminBlok>();
    for (int i = 0; i < decorations; ++i) w.createObject("Kutu", &o);
    if (more) more(o);
    // Must come last: the platform counts its children when it is initialised, so a block added
    // later would be missing from blokAdedi.
    w.initialise(o);
    return p;
  }

  engine::World world{korvalen::test::gameTypes(), 3};
};

struct LengthCase {
  int blocks, decorations;
  bool sideways;
  int blokAdedi, mesafe;
  int gaps = 0, spikes = 0;
  bool spikedBlock = false;  // one more child that is both a block and spikes
};

void PrintTo(const LengthCase& c, std::ostream* os) {
  *os << c.blocks << " blocks, " << c.decorations << " others" << (c.sideways ? ", sideways" : "")
      << (c.gaps ? ", gaps" : "") << (c.spikes ? ", spikes" : "") << (c.spikedBlock ? ", a spiked block" : "");
}

class PlatformLength : public PlatformPiece, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(PlatformLength, CountsItsBlocksWhenCreated) {
  const auto& c = GetParam();
  Platform& p = make(
      c.blocks, c.decorations, [&](Platform& q) { q.yatayAsansor = c.sideways; },
      [&](engine::GameObject& o) {
        engine::World& w = world;
        for (int i = 0; i < c.gaps; ++i) w.createObject("Bosluk", &o).addComponent<Bosluk>();
        for (int i = 0; i < c.spikes; ++i) w.createObject("Dikenler", &o).addComponent<Diken>();
        if (c.spikedBlock) {
          engine::GameObject& both = w.createObject("DikenliBlok", &o);
          both.addComponent<ZeminBlok>();
          both.addComponent<Diken>();
        }
      });
  EXPECT_EQ(p.blokAdedi, c.blokAdedi);
  EXPECT_EQ(p.mesafe, c.mesafe);
}

// mesafe is 5 for each counted block. Blocks, gaps and spikes count, other children do not, and a
// child that is both block and spikes counts once. A sideways lift adds half its count, rounded
// down: the last case has 1 block, 1 gap, 2 spikes and 1 spiked block, so 5 + 2 = 7 and 7 * 5 =
// 35.
INSTANTIATE_TEST_SUITE_P(Pieces, PlatformLength,
                         ::testing::Values(LengthCase{6, 0, false, 6, 30}, LengthCase{6, 0, true, 9, 45},
                                           LengthCase{3, 4, false, 3, 15}, LengthCase{0, 5, false, 0, 0},
                                           LengthCase{5, 0, true, 7, 35}, LengthCase{2, 1, false, 5, 25, 1, 2},
                                           LengthCase{0, 0, false, 1, 5, 0, 0, true},
                                           LengthCase{1, 0, true, 7, 35, 1, 2, true}),
                         [](const auto& info) {
                           const auto& c = info.param;
                           return std::to_string(c.blocks) + "Blocks" + std::to_string(c.gaps) + "Gaps" +
                                  std::to_string(c.spikes) + "Spikes" + (c.spikedBlock ? "ASpikedBlock" : "") +
                                  std::to_string(c.decorations) + "Others" + (c.sideways ? "Sideways" : "");
                         });

TEST_F(PlatformPiece, AVerticalLiftMovesAroundItsStartHeight) {
  Platform& p = make(2, 0, [](Platform& q) { q.dikeyAsansor = true; });
  // The height is changed after initialisation but before the first frame, so the swing has to
  // take its centre from here and not from the creation position.
  p.gameObject().setLocalPosition({10, 4, 0});
  double low = 1e9, high = -1e9;
  for (int i = 0; i < 60 * 8; ++i) {
    world.frame(1.0 / 60);
    low = std::min<double>(low, p.gameObject().localPosition().y);
    high = std::max<double>(high, p.gameObject().localPosition().y);
    EXPECT_FLOAT_EQ(p.gameObject().localPosition().x, 10);
  }
  EXPECT_GE(p.dikeyMesafe, 15);
  EXPECT_LT(p.dikeyMesafe, 30);
  EXPECT_GE(p.dikeyHiz, 5);
  EXPECT_LT(p.dikeyHiz, 15);
  // The swing is centred on the start height: a travel of 20 would run from -6 to 14. Positions
  // are sampled once a frame, so the extremes can fall a little short of the turning points.
  EXPECT_NEAR(low, 4 - p.dikeyMesafe * 0.5, 0.5);
  EXPECT_NEAR(high, 4 + p.dikeyMesafe * 0.5, 0.5);
}

TEST_F(PlatformPiece, ALiftThatIsBothMovesSidewaysOnly) {
  Platform& p = make(2, 0, [](Platform& q) {
    q.dikeyAsansor = true;
    q.yatayAsansor = true;
  });
  double left = 1e9, right = -1e9;
  for (int i = 0; i < 60 * 4; ++i) {
    world.frame(1.0 / 60);
    left = std::min<double>(left, p.gameObject().localPosition().x);
    right = std::max<double>(right, p.gameObject().localPosition().x);
    // An unchanged height shows that dikeyAsansor has no effect when yatayAsansor is set too.
    EXPECT_FLOAT_EQ(p.gameObject().localPosition().y, 0);
  }
  // An even travel of 10 moves between the start X and 10 to its right.
  EXPECT_NEAR(left, 0, 0.1);
  EXPECT_NEAR(right, 10, 0.1);
}

// The wave repeats after twice the length, here 20: 14 gives 20 - 14 = 6, 25 wraps to 5, and -4
// wraps to 16, which gives 4.
TEST(PingPongValue, RisesAndFalls) {
  EXPECT_FLOAT_EQ(PingPong(0, 10), 0);
  EXPECT_FLOAT_EQ(PingPong(4, 10), 4);
  EXPECT_FLOAT_EQ(PingPong(14, 10), 6);
  EXPECT_FLOAT_EQ(PingPong(25, 10), 5);
  EXPECT_FLOAT_EQ(PingPong(-4, 10), 4);
}

TEST_F(PlatformPiece, ALevelObjectCopiesItselfIntoItsRecordAndBack) {
  engine::World& w = world;
  engine::GameObject& root = w.spawn("Platformlar");
  // A parent away from the origin tells world from local coordinates: the record must hold 12.5,
  // not the local -87.5.
  root.setPosition({100, 0, 0});
  engine::GameObject& o = w.createObject("Platform4", &root);
  auto& b = o.addComponent<BolumNesnesi>();
  w.initialise(o);
  o.setPosition({12.5f, -3, 0});
  o.setEulerAngles({0, 0, 30});
  o.setLocalScale({1, 2, 1});
  b.NesneOzellikleriniDatayaAktar();
  EXPECT_EQ(b.data.isim, "Platform4");
  EXPECT_EQ(b.data.ebeveyn, "Platformlar");
  EXPECT_FLOAT_EQ(b.data.pozX, 12.5f);
  EXPECT_NEAR(b.data.rotZ, 30, 1e-3);
  EXPECT_FLOAT_EQ(b.data.SkalaY, 2);

  b.data.isim = "Platform6";
  b.data.pozX = 40;
  b.NesneOzellikleriniNesneyeAktar();
  EXPECT_EQ(o.name(), "Platform6");
  EXPECT_EQ(b.ebeveyn, "Platformlar");
  EXPECT_FLOAT_EQ(o.position().x, 40);

  // The list is shared by the whole process, so entries left by earlier tests have to go before
  // the count is checked.
  KaydetYukleYonetimi::BolumNesneleriListesiniTemizle();
  b.ListeyeEkle();
  ASSERT_EQ(KaydetYukleYonetimi::kapsul().bolumNesneleriListesi.size(), 1u);
  w.destroy(o);
  w.frame(1.0 / 60);
  EXPECT_TRUE(KaydetYukleYonetimi::kapsul().bolumNesneleriListesi.empty()) << "a removed object leaves the list";
}

}  // namespace
}  // namespace game::test
