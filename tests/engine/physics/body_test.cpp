/*
 * Drives single bodies through a physics world and compares the velocity, position or ray hits
 * read back with values worked out by hand. A test sets up bodies and boxes, changes a setting or
 * adds a push, advances the world by fixed steps and then reads the state. GoogleTest builds a new
 * fixture object for each test, so bodies and settings in one test do not reach another. Expected
 * speeds follow from the step count: n steps of free fall from rest give -g * n * stepLength.
 * Behaviour that varies by motion type, force mode or box kind is run from tables of cases.
 */
#include "tests/engine/physics/physics_fixture.h"

#include <map>
#include <ostream>

#include <glm/gtc/constants.hpp>

namespace engine::physics::testing {
namespace {

// A positive magnitude, negated where it is used. The fall expectations hold only while it equals
// the gravity the world applies.
constexpr float g = 9.81f;

// An expected velocity of exactly 0 also selects the check that the body has not moved at all.
struct MotionCase {
  const char* name;
  Motion motion;
  bool useGravity;
  float expectedVelocityY;  // after 25 steps from rest
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of the raw bytes of the struct.
void PrintTo(const MotionCase& c, std::ostream* os) { *os << c.name; }

class Motions : public PhysicsTest, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(Motions, FallOnlyWhenDynamicWithGravity) {
  const MotionCase& c = GetParam();
  const BodyId b = body({0, 10, 0}, c.motion);
  world.setUseGravity(b, c.useGravity);
  run(25);
  EXPECT_NEAR(world.linearVelocity(b).y, c.expectedVelocityY, 1e-3f);
  // Comparing floats with == is sound here because the tables hold the literal 0.0f. A resting
  // body must still be at its starting height, while a falling one must have dropped by more than
  // 1 unit.
  if (c.expectedVelocityY == 0.0f)
    EXPECT_FLOAT_EQ(world.pose(b).position.y, 10.0f);
  else
    EXPECT_LT(world.pose(b).position.y, 9.0f);
}

// The kinematic and static rows switch gravity on and still expect no motion, so the flag alone
// must not make such bodies fall. The names become parts of test names, so they must be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(PhysicsBodies, Motions,
                         ::testing::Values(MotionCase{"DynamicWithGravity", Motion::Dynamic, true,
                                                      -g * 25 * stepLength},
                                           MotionCase{"DynamicWithoutGravity", Motion::Dynamic, false, 0.0f},
                                           MotionCase{"Kinematic", Motion::Kinematic, true, 0.0f},
                                           MotionCase{"Static", Motion::Static, true, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

using PhysicsBodies = PhysicsTest;

// A body falls for ten steps, is held for ten and is then released. Release has to start from
// rest, without the speed gained before the hold.
TEST_F(PhysicsBodies, KinematicSwitchHoldsAndReleases) {
  const BodyId b = body({0, 10, 0}, Motion::Dynamic);
  run(10);
  world.setKinematic(b, true);
  EXPECT_TRUE(world.isKinematic(b));
  // Read after the switch but before the next step, so any drift during the held steps shows up as
  // a difference.
  const float heldAt = world.pose(b).position.y;
  run(10);
  EXPECT_FLOAT_EQ(world.pose(b).position.y, heldAt);
  EXPECT_EQ(world.linearVelocity(b), glm::vec3(0.0f));

  world.setKinematic(b, false);
  run(10);
  // Ten steps have passed since the release. If the speed from before the hold came back, the
  // result would be twice as large.
  EXPECT_NEAR(world.linearVelocity(b).y, -g * 10 * stepLength, 1e-3f);
}

TEST_F(PhysicsBodies, GravitySwitchKeepsVelocityAndSurvivesKinematicRoundTrip) {
  const BodyId b = body({0, 10, 0}, Motion::Dynamic);
  run(10);
  world.setUseGravity(b, false);
  run(10);
  // Twenty steps have run, but gravity acted in only the first ten, so the speed is that of ten
  // steps: switching gravity off neither stops nor slows the body.
  EXPECT_NEAR(world.linearVelocity(b).y, -g * 10 * stepLength, 1e-3f);

  // Going kinematic and back must not turn gravity on again. The velocity is then zeroed so that
  // any gravity acting in the next ten steps would show as a speed other than 0.
  world.setKinematic(b, true);
  world.setKinematic(b, false);
  world.setLinearVelocity(b, glm::vec3(0.0f));
  run(10);
  EXPECT_EQ(world.linearVelocity(b), glm::vec3(0.0f));
  EXPECT_FALSE(world.usesGravity(b));

  world.setUseGravity(b, true);
  run(10);
  EXPECT_NEAR(world.linearVelocity(b).y, -g * 10 * stepLength, 1e-3f);
}

// Two kinematic bodies shift by the same 0.1 along X. The one given a target through moveKinematic
// gets the velocity that covers the distance in one step, 0.1 / stepLength; the one placed with
// setPose gets none.
TEST_F(PhysicsBodies, MovedKinematicBodyHasVelocityTeleportedOneDoesNot) {
  BodyDesc desc;
  desc.motion = Motion::Kinematic;
  const BodyId moved = world.createBody(desc);
  const BoxId blade = world.addBox(moved, {{0, 0.5f, 0}, glm::vec3(0.5f), false, 0});
  const BodyId teleported = body({0, 5, 0}, Motion::Kinematic);
  world.moveKinematic(moved, {{0.1f, 0, 0}, {}});
  world.setBoxGeometry(blade, {0, 1, 0}, {0.5f, 1, 0.5f});  // growing on the way is no jump
  world.setPose(teleported, {{0.1f, 5, 0}, {}});
  world.step(stepLength);
  EXPECT_NEAR(world.linearVelocity(moved).x, 0.1f / stepLength, 1e-3f);
  // The box centre rose from 0.5 to 1 while its bottom stayed at 0. Were that growth taken for
  // motion, the vertical speed would be 0.5 / stepLength.
  EXPECT_NEAR(world.linearVelocity(moved).y, 0.0f, 1e-3f);
  EXPECT_EQ(world.linearVelocity(teleported), glm::vec3(0.0f));
  EXPECT_NEAR(world.pose(moved).position.x, 0.1f, 1e-6f);
}

struct ForceCase {
  const char* name;
  ForceMode mode;
  float deltaLight;  // velocity gained by a body of mass 1 from a push of 10 along X
  float deltaHeavy;  // and by a body of mass 5
};

void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.name; }

class ForceModes : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

// Both bodies get the same push, with gravity off so that nothing else changes their velocity. The
// second step adds no push and must leave the speed as it was, which shows that a push is used up
// by one step.
TEST_P(ForceModes, VelocityGainedInOneStepThenNoMore) {
  const ForceCase& c = GetParam();
  BodyId bodies[2] = {body({0, 0, 0}, Motion::Dynamic), body({5, 0, 0}, Motion::Dynamic)};
  world.setMass(bodies[1], 5.0f);
  for (BodyId b : bodies) {
    world.setUseGravity(b, false);
    world.addForce(b, {10, 0, 0}, c.mode);
  }
  world.step(stepLength);
  EXPECT_NEAR(world.linearVelocity(bodies[0]).x, c.deltaLight, 1e-4f);
  EXPECT_NEAR(world.linearVelocity(bodies[1]).x, c.deltaHeavy, 1e-4f);
  world.step(stepLength);
  EXPECT_NEAR(world.linearVelocity(bodies[0]).x, c.deltaLight, 1e-4f);
}

// Force is scaled by the step and divided by mass, so the heavy body gains 10 * stepLength / 5 = 2
// * stepLength. Acceleration is only scaled by the step, Impulse is only divided by mass (10 / 5 =
// 2), and VelocityChange is applied as it is.
INSTANTIATE_TEST_SUITE_P(PhysicsBodies, ForceModes,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 10 * stepLength, 2 * stepLength},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 10 * stepLength,
                                                     10 * stepLength},
                                           ForceCase{"Impulse", ForceMode::Impulse, 10, 2},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 10, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsBodies, PushAboveTheCentreTipsForwardMassFreeModesIgnoringInertia) {
  // A small and a large box, pushed along +X one unit above their centres.
  const BodyId small = body({0, 0, 0}, Motion::Dynamic, glm::vec3(0.25f));
  const BodyId large = body({5, 0, 0}, Motion::Dynamic, glm::vec3(1.0f));
  for (ForceMode mode : {ForceMode::Acceleration, ForceMode::Force}) {
    for (BodyId b : {small, large}) {
      world.setUseGravity(b, false);
      // Clears the spin left by the previous mode so that each mode is measured from rest. The
      // centre of mass is read again below because the bodies have moved since then.
      world.setAngularVelocity(b, glm::vec3(0.0f));
      world.addForceAtPosition(b, {10, 0, 0}, world.centerOfMass(b) + glm::vec3(0, 1, 0), mode);
    }
    world.step(stepLength);
    const float turnSmall = world.angularVelocity(small).z;
    const float turnLarge = world.angularVelocity(large).z;
    EXPECT_LT(turnSmall, 0.0f);  // about -Z: the top goes towards +X
    EXPECT_LT(turnLarge, 0.0f);
    if (mode == ForceMode::Acceleration) {
      // The torque is (0, 1, 0) x (10, 0, 0) = (0, 0, -10). With inertia ignored, both boxes gain
      // -10 * stepLength about Z whatever their size.
      EXPECT_NEAR(turnSmall, -10 * stepLength, 1e-4f);
      EXPECT_NEAR(turnLarge, -10 * stepLength, 1e-4f);
    } else {
      // Both values are negative, so this asks for more than four times the speed. For equal
      // masses a cube's inertia grows with the square of its side, which makes the ratio here
      // about 16.
      EXPECT_LT(turnSmall, 4 * turnLarge);  // the small box turns far faster
    }
  }
}

TEST_F(PhysicsBodies, LockedAxesDoNotMove) {
  const BodyId b = body({0, 10, 0}, Motion::Dynamic);
  world.setLinearFactor(b, {1, 1, 0});
  world.setAngularFactor(b, {0, 0, 1});
  // The push gives a torque of (0, 1, 0) x (5, 0, 5) = (5, 0, -5). The angular factor drops the X
  // part and keeps the Z part, and the linear factor drops the push along Z.
  world.addForceAtPosition(b, {5, 0, 5}, world.centerOfMass(b) + glm::vec3(0, 1, 0), ForceMode::VelocityChange);
  run(10);
  const Pose p = world.pose(b);
  EXPECT_FLOAT_EQ(p.position.z, 0.0f);
  EXPECT_GT(p.position.x, 0.5f);
  EXPECT_LT(p.position.y, 10.0f);  // gravity still acts on a free axis
  EXPECT_EQ(world.angularVelocity(b).x, 0.0f);
  EXPECT_LT(world.angularVelocity(b).z, 0.0f);
}

// The quarter turn about Z takes local (x, y) to (-y, x), so a box centred at local (0, 1, 0) puts
// the centre of mass at (1 - 1, 2, 3) = (0, 2, 3).
TEST_F(PhysicsBodies, PoseIsTheOriginWhileTheCentreOfMassFollowsTheBoxes) {
  const glm::quat turned = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 0, 1));
  BodyDesc desc;
  desc.pose = {{1, 2, 3}, turned};
  desc.useGravity = false;
  const BodyId b = world.createBody(desc);
  const BoxId knife = world.addBox(b, {{0, 1, 0}, {0.1f, 1, 0.1f}, false, 0});

  auto expectOrigin = [&] {
    const Pose p = world.pose(b);
    EXPECT_NEAR(glm::distance(p.position, desc.pose.position), 0.0f, 1e-5f);
    // A quaternion and its negation describe the same rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(p.rotation, turned)), 1.0f, 1e-5f);
  };
  expectOrigin();
  EXPECT_NEAR(glm::distance(world.centerOfMass(b), glm::vec3(0, 2, 3)), 0.0f, 1e-5f);

  // The box centre is now at local (0, 2, 0), which turns to (-2, 0, 0) and gives (-1, 2, 3). The
  // reported pose must not shift with it.
  world.setBoxGeometry(knife, {0, 2, 0}, {0.1f, 2, 0.1f});
  expectOrigin();
  EXPECT_NEAR(glm::distance(world.centerOfMass(b), glm::vec3(-1, 2, 3)), 0.0f, 1e-5f);

  // A second, equal box beside the first moves the centre halfway towards it.
  world.addBox(b, {{2, 2, 0}, {0.1f, 2, 0.1f}, false, 0});
  expectOrigin();
  // The mean of the local centres (0, 2, 0) and (2, 2, 0) is (1, 2, 0), which turns to (-2, 1, 0)
  // and gives (-1, 3, 3).
  EXPECT_NEAR(glm::distance(world.centerOfMass(b), glm::vec3(-1, 3, 3)), 0.0f, 1e-5f);
  // Trigger boxes carry no mass.
  world.addBox(b, {{9, 9, 0}, {1, 1, 1}, true, 0});
  EXPECT_NEAR(glm::distance(world.centerOfMass(b), glm::vec3(-1, 3, 3)), 0.0f, 1e-5f);
}

// A part goes from one box to several, back to one, to none and to several again while its body
// stays in the world: each time a ray down at each box's place names that box, and finds nothing
// where a box has gone.
class BoxesOfAPart : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BoxesOfAPart, ComeAndGoWhileTheBodyStaysAndRaysNameEach) {
  const bool trigger = GetParam();
  BodyDesc desc;
  desc.motion = Motion::Static;
  const BodyId b = world.createBody(desc);
  std::map<float, BoxId> live;
  auto add = [&](float x) { live[x] = world.addBox(b, {{x, 0, 0}, glm::vec3(0.4f), trigger, 0}); };
  // Leaves an empty id under the old key instead of erasing it, so later checks still cast a ray
  // at that place and expect no hit.
  auto destroy = [&](float x) {
    world.destroyBox(live[x]);
    live[x] = BoxId{};
  };
  auto expectFound = [&](const char* after) {
    for (const auto& [x, box] : live) {
      // Boxes stand 2 apart and reach 0.4 to each side, so a ray can meet only the box at its own
      // x.
      const auto hit = world.raycast({x, 5, 0}, {0, -1, 0}, 10);
      EXPECT_EQ(hit ? hit->box : BoxId{}, box) << "at x = " << x << " after " << after;
    }
  };
  add(0);
  world.step(stepLength);
  expectFound("the first box");
  add(2);
  add(4);
  // No step runs between adding the boxes and casting the rays, so queries must see added and
  // removed boxes at once.
  expectFound("one box became three");
  destroy(0);
  destroy(4);
  expectFound("three became one");
  destroy(2);
  world.step(stepLength);
  expectFound("the last went");
  add(6);
  add(8);
  add(2);
  expectFound("none became three");
}

INSTANTIATE_TEST_SUITE_P(PhysicsBodies, BoxesOfAPart, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Triggers" : "Solids"; });

TEST_F(PhysicsBodies, StaleHandlesDoNothing) {
  const BodyId b = body({0, 0, 0}, Motion::Dynamic, glm::vec3(0.25f), false, 7);
  world.destroyBody(b);
  const BodyId reused = body({0, 0, 0}, Motion::Dynamic, glm::vec3(0.25f), false, 8);
  // The remaining checks depend on this reuse: both handles carry the same index, and the old one
  // must still not reach the new body.
  EXPECT_EQ(reused.index, b.index);
  EXPECT_FALSE(world.contains(b));
  world.setPose(b, {{5, 5, 5}, {}});
  world.addForce(b, {1, 0, 0}, ForceMode::VelocityChange);
  EXPECT_EQ(world.userData(b), 0u);
  EXPECT_EQ(world.userData(reused), 8u);
  // The stale setPose above would have put the new body at (5, 5, 5) had it been matched by index
  // alone.
  EXPECT_EQ(world.pose(reused).position, glm::vec3(0.0f));
  EXPECT_FALSE(world.addBox(b, {}));
  EXPECT_EQ(world.bodyCount(), 1u);
}

}  // namespace
}  // namespace engine::physics::testing
