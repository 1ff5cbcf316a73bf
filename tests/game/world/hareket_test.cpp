/*
 * Checks a swinging prop against a formula of game time rather than against recorded positions. A
 * parameter table first pins the triangle wave itself; the fixture then builds a prop, and its
 * tests compare the prop's height with that same wave. Visibility messages sent to a cube under
 * the prop stop and restart the motion while the clock runs on.
 */
#include "game/world/hareket.h"
#include "game/common/ping_pong.h"
#include "game/world/kup.h"
#include "tests/game/world/world_fixture.h"

namespace game::test {
namespace {

struct PingPongDurumu {
  float t, uzunluk, beklenen;
};
void PrintTo(const PingPongDurumu& d, std::ostream* os) { *os << "t " << d.t << " of " << d.uzunluk; }
class PingPong : public ::testing::TestWithParam<PingPongDurumu> {};

TEST_P(PingPong, RisesFallsAndRepeats) {
  const auto d = GetParam();
  EXPECT_NEAR(game::PingPong(d.t, d.uzunluk), d.beklenen, 1e-4);
}

// The period is twice the length: 13 is 3 past the top, so 10 - 3 = 7, and 27 is 7 into the second
// period of 20. A zero length must give 0.
INSTANTIATE_TEST_SUITE_P(Hareket, PingPong,
                         ::testing::Values(PingPongDurumu{0, 10, 0}, PingPongDurumu{4, 10, 4},
                                           PingPongDurumu{10, 10, 10}, PingPongDurumu{13, 10, 7},
                                           PingPongDurumu{20, 10, 0}, PingPongDurumu{27, 10, 7},
                                           PingPongDurumu{3, 0, 0}));

class HareketEden : public WorldFixture {
 protected:
  Hareket& prop(bool kupIle) {
    engine::GameObject& o = world->createObject("Prop");
    o.setLocalPosition({100, 20, 3});
    auto& h = o.addComponent<Hareket>();
    h.dikeyHareketEtsin = true;
    h.yatayHareketEtsin = true;  // vertical wins
    if (kupIle) kup = &world->createObject("Kup", &o).addComponent<Kup>();
    world->initialise(o);
    return h;
  }
  // Runs between 15 and 25: at 1 s the wave gives 5, so 20; at 2.5 s it has turned at 10 and gives
  // 7.5, so 22.5.
  float beklenenY() const { return 20 + game::PingPong(static_cast<float>(world->time().time) * 5, 10) - 5; }
  Kup* kup = nullptr;
};

TEST_F(HareketEden, WithoutCubesItSwingsAboutItsStartByGameTime) {
  Hareket& h = prop(false);
  for (int i = 0; i < 150; ++i) {
    frames(1);
    ASSERT_NEAR(h.gameObject().localPosition().y, beklenenY(), 1e-3);
    ASSERT_FLOAT_EQ(h.gameObject().localPosition().x, 100);
  }
  EXPECT_GT(world->time().time, 2.0);  // a full swing and back has been seen
}

// The expected height reads the clock, so frames spent standing still count too and the prop jumps
// ahead once its cube is seen.
TEST_F(HareketEden, StandsStillWhileItsFirstCubeIsUnseenAndResumesWhereTimeSays) {
  Hareket& h = prop(true);
  frames(30);
  EXPECT_EQ(h.gameObject().localPosition(), glm::vec3(100, 20, 3));

  kup->gameObject().sendVisible(true);
  frames(1);
  EXPECT_NEAR(h.gameObject().localPosition().y, beklenenY(), 1e-3);

  kup->gameObject().sendVisible(false);
  const glm::vec3 durdugu = h.gameObject().localPosition();
  frames(20);
  EXPECT_EQ(h.gameObject().localPosition(), durdugu);

  kup->gameObject().sendVisible(true);
  frames(1);
  EXPECT_NEAR(h.gameObject().localPosition().y, beklenenY(), 1e-3);
}

}  // namespace
}  // namespace game::test
