/*
 * Checks what a downward ray reports: the nearest box its layer mask, trigger flag and length
 * allow, and the ids that come with it. The parameterised cases share one column of three static
 * bodies and vary only the query. The later tests change a compound or move bodies between rays,
 * and expect each answer to match the world as it then stands.
 */
#include "tests/engine/physics/physics_fixture.h"

#include <ostream>

#include <optional>

namespace engine::physics::testing {
namespace {

enum class Target { None, Trigger, Near, Far };

struct RayCase {
  const char* name;
  LayerMask mask;
  bool hitTriggers;
  float maxDistance;
  Target expected;
  // Expected distance from the origin to the top face struck; not read when the expected target is
  // None.
  float distance;
};

void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }

// Straight below the ray's origin at y = 5: a trigger on layer 5 (top at 4.25), a collapsed
// block on layer 12 (top at 2.5) and ground on layer 0 (top at 0.5).
class RayLayers : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {
 protected:
  RayLayers() {
    trigger = body({0, 4, 0}, Motion::Static, glm::vec3(0.25f), true, 1);
    world.setLayer(trigger, 5);
    near = body({0, 2, 0}, Motion::Static, glm::vec3(0.5f), false, 2);
    world.setLayer(near, 12);
    far = body({0, 0, 0}, Motion::Static, glm::vec3(0.5f), false, 3);
  }
  BodyId trigger, near, far;
};

TEST_P(RayLayers, NearestBoxOnAnAllowedLayer) {
  const RayCase& c = GetParam();
  const std::optional<RayHit> hit = world.raycast({0, 5, 0}, {0, -1, 0}, c.maxDistance, c.mask, c.hitTriggers);
  // A miss ends here, since the checks below read through the hit.
  if (c.expected == Target::None) {
    EXPECT_FALSE(hit);
    return;
  }
  ASSERT_TRUE(hit);
  const BodyId expected = c.expected == Target::Trigger ? trigger : c.expected == Target::Near ? near : far;
  EXPECT_EQ(hit->body, expected);
  EXPECT_EQ(hit->bodyUserData, world.userData(expected));
  // Follows the fixture's numbering: the body with user data 2 carries box 21.
  EXPECT_EQ(hit->boxUserData, world.userData(expected) * 10 + 1);
  EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
  EXPECT_NEAR(hit->point.y, 5.0f - c.distance, 1e-3f);
  EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);
}

constexpr LayerMask all = allLayers;
// Lets a ray pass the block on layer 12. With layer 5 masked too, the first box left is the
// ground, 5 - 0.5 = 4.5 away, which a ray of length 4 cannot reach.
constexpr LayerMask withoutCollapsed = allLayers & ~layerBit(12);

INSTANTIATE_TEST_SUITE_P(
    PhysicsRays, RayLayers,
    ::testing::Values(RayCase{"TriggersCountByDefault", all, true, 10, Target::Trigger, 0.75f},
                      RayCase{"TriggersSkippedOnRequest", all, false, 10, Target::Near, 2.5f},
                      RayCase{"TriggerLayerMasked", all & ~layerBit(5), true, 10, Target::Near, 2.5f},
                      RayCase{"MaskedLayerIgnored", withoutCollapsed & ~layerBit(5), true, 10, Target::Far, 4.5f},
                      RayCase{"OnlyUnusedLayer", layerBit(3), true, 10, Target::None, 0},
                      RayCase{"TooShort", withoutCollapsed & ~layerBit(5), true, 4, Target::None, 0}),
    [](const auto& info) { return std::string(info.param.name); });

using PhysicsRays = PhysicsTest;

// The boxes are 0.8 wide and 1 apart, so a ray at x = -1, 0 or 1 can meet only one of them. After
// the left box goes, the others must still answer with their own ids.
TEST_F(PhysicsRays, NamesTheBoxOfACompoundAcrossRebuilds) {
  const BodyId b = world.createBody({{}, Motion::Static, 1, true, 0, 9});
  const BoxId left = world.addBox(b, {{-1, 0, 0}, glm::vec3(0.4f), false, 1});
  const BoxId middle = world.addBox(b, {{0, 0, 0}, glm::vec3(0.4f), false, 2});
  const BoxId right = world.addBox(b, {{1, 0, 0}, glm::vec3(0.4f), false, 3});
  auto boxBelow = [&](float x) {
    const auto hit = world.raycast({x, 5, 0}, {0, -1, 0}, 10);
    return hit ? hit->box : BoxId{};
  };
  EXPECT_EQ(boxBelow(-1), left);
  EXPECT_EQ(boxBelow(1), right);
  world.destroyBox(left);
  // A miss comes back from the lambda as a default BoxId.
  EXPECT_EQ(boxBelow(-1), BoxId{});
  EXPECT_EQ(boxBelow(0), middle);
  EXPECT_EQ(boxBelow(1), right);
  world.setBoxTrigger(middle, true);
  EXPECT_EQ(boxBelow(0), middle);
  // The middle box is now a trigger and the only one under x = 0, so skipping triggers leaves
  // nothing to hit.
  EXPECT_FALSE(world.raycast({0, 5, 0}, {0, -1, 0}, 10, allLayers, false));
}

TEST_F(PhysicsRays, SeesBodiesWhereTheyAreNow) {
  const BodyId moving = body({0, 0, 0}, Motion::Dynamic);
  world.setUseGravity(moving, false);
  world.setLinearVelocity(moving, {50, 0, 0});
  // One step at speed 50 moves the body 50 * 0.02 = 1 unit, so it spans about x = 0.75 to 1.25 and
  // has left x = 0.
  world.step(stepLength);
  EXPECT_TRUE(world.raycast({1, 5, 0}, {0, -1, 0}, 10));
  EXPECT_FALSE(world.raycast({0, 5, 0}, {0, -1, 0}, 10));

  const BodyId placed = body({0, 0, 5}, Motion::Static);
  // No step follows, so the ray must find the body at its new pose straight away.
  world.setPose(placed, {{3, 0, 5}, {}});
  EXPECT_TRUE(world.raycast({3, 5, 5}, {0, -1, 0}, 10));
}

}  // namespace
}  // namespace engine::physics::testing
