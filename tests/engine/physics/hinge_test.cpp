#include "tests/engine/physics/physics_fixture.h"

#include <ostream>

namespace engine::physics::testing {
namespace {

// A pole standing on its foot: its origin is the foot, its one box rises two units above it.
// The foot is hinged to the world a little above the floor, turning about +Z.
class PoleTest : public PhysicsTest {
 protected:
  static constexpr glm::vec3 foot{0.0f, 0.1f, 0.0f};

  PoleTest() {
    floor();
    BodyDesc desc;
    desc.pose.position = foot;
    pole = world.createBody(desc);
    world.addBox(pole, {{0, 1, 0}, {0.1f, 1, 0.1f}, false, 0});
    hinge = world.addHinge(pole, foot, {0, 0, 1});
  }

  glm::vec3 top() const { return world.pose(pole).position + upAxis(world.pose(pole)) * 2.0f; }

  BodyId pole;
  HingeId hinge;
};

struct Push {
  const char* name;
  ForceMode mode;
  glm::vec3 force;
  bool atTop;
  float side;  // +1: expected to lie along +X, -1 along -X
};

void PrintTo(const Push& c, std::ostream* os) { *os << c.name; }

class PolePushes : public PoleTest, public ::testing::WithParamInterface<Push> {};

TEST_P(PolePushes, ToppleTheWayTheyPushAndLieDown) {
  const Push& push = GetParam();
  if (push.atTop)
    world.addForceAtPosition(pole, push.force, top(), push.mode);
  else
    world.addForce(pole, push.force, push.mode);
  run(10);
  EXPECT_GT(upAxis(world.pose(pole)).x * push.side, 0.0f);  // already leaning the right way
  run(140);

  const Pose p = world.pose(pole);
  EXPECT_GT(upAxis(p).x * push.side, 0.97f) << "up axis " << upAxis(p).x << ", " << upAxis(p).y;
  EXPECT_LT(glm::distance(p.position, foot), 0.02f);
  EXPECT_GT(top().x * push.side, 1.9f);
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsHinges, PolePushes,
    ::testing::Values(Push{"AccelerationAtTheTopForward", ForceMode::Acceleration, {20, 0, 0}, true, 1},
                      Push{"AccelerationAtTheTopBackward", ForceMode::Acceleration, {-20, 0, 0}, true, -1},
                      // Only gravity about a centre of mass above the foot can bring this one down.
                      Push{"TinyNudgeForward", ForceMode::VelocityChange, {0.05f, 0, 0}, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

using PhysicsHinges = PoleTest;

TEST_F(PhysicsHinges, UnpushedPoleStandsAndRemovedHingeLetsTheFootGo) {
  run(50);
  EXPECT_GT(upAxis(world.pose(pole)).y, 0.999f);

  world.removeHinge(hinge);
  EXPECT_FALSE(world.contains(hinge));
  world.setUseGravity(pole, false);
  world.addForce(pole, {1, 0, 0}, ForceMode::VelocityChange);
  run(50);
  EXPECT_GT(world.pose(pole).position.x, 0.5f);
}

TEST_F(PhysicsHinges, HingeHoldsWhileTheBodyGrows) {
  world.setBoxGeometry(world.addBox(pole, {{0, 3, 0}, {0.1f, 0.5f, 0.1f}, false, 0}), {0, 3, 0}, {0.1f, 1.0f, 0.1f});
  world.addForce(pole, {0.5f, 0, 0}, ForceMode::VelocityChange);
  run(100);
  EXPECT_LT(glm::distance(world.pose(pole).position, foot), 0.02f);
}

TEST_F(PhysicsHinges, DestroyingTheBodyRemovesItsHinge) {
  world.destroyBody(pole);
  EXPECT_FALSE(world.contains(hinge));
  run(2);
}

TEST_F(PhysicsHinges, TwoBodiesStayJoinedAndDoNotCollide) {
  // Two overlapping boxes joined at a shared point fall together onto the floor.
  const BodyId a = body({0, 2, 0}, Motion::Dynamic, glm::vec3(0.3f));
  const BodyId b = body({0.4f, 2, 0}, Motion::Dynamic, glm::vec3(0.3f));
  const glm::vec3 anchor{0.2f, 2, 0};
  ASSERT_TRUE(world.addHinge(a, b, anchor, {0, 0, 1}));
  world.addForce(a, {0, 0, 0.5f}, ForceMode::VelocityChange);
  bool touched = false;
  for (const auto& stepEvents : steps(100))
    for (const ContactEvent& e : stepEvents) touched |= between(e, a, b);
  EXPECT_FALSE(touched);
  const glm::vec3 anchorOfA = world.pose(a).position + world.pose(a).rotation * (anchor - glm::vec3(0, 2, 0));
  const glm::vec3 anchorOfB = world.pose(b).position + world.pose(b).rotation * (anchor - glm::vec3(0.4f, 2, 0));
  EXPECT_LT(glm::distance(anchorOfA, anchorOfB), 0.02f);
}

}  // namespace
}  // namespace engine::physics::testing
