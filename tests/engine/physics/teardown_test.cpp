// Taking a level apart and building the next one: destroyed bodies leave Bullet in one sweep and
// new bodies enter it once their boxes are all there. Neither may show in what the world reports.
#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace engine::physics {
namespace {

constexpr float kStep = 0.02f;

class Teardown : public ::testing::Test {
 protected:
  PhysicsWorld world;

  BodyId cube(glm::vec3 at, Motion motion, bool trigger = false, glm::vec3 half = glm::vec3(0.5f)) {
    BodyDesc desc;
    desc.pose.position = at;
    desc.motion = motion;
    const BodyId id = world.createBody(desc);
    BoxDesc box;
    box.halfExtents = half;
    box.trigger = trigger;
    world.addBox(id, box);
    return id;
  }

  // A row of dynamic cubes resting on a static floor, each in touch with it.
  std::vector<BodyId> pile(int count) {
    std::vector<BodyId> cubes;
    for (int i = 0; i < count; ++i) cubes.push_back(cube({2.0f * static_cast<float>(i), 0.49f, 0}, Motion::Dynamic));
    return cubes;
  }

  std::vector<ContactEvent> step() {
    world.step(kStep);
    return {world.events().begin(), world.events().end()};
  }
};

bool names(const ContactEvent& e, BodyId body) { return e.a.body == body || e.b.body == body; }

int count(const std::vector<ContactEvent>& events, ContactKind kind, BodyId body) {
  return static_cast<int>(std::count_if(events.begin(), events.end(),
                                        [&](const ContactEvent& e) { return e.kind == kind && names(e, body); }));
}

TEST_F(Teardown, ALevelSweptAwayWhileItsEventsAreWalkedLeavesNoEventPairOrRayBehind) {
  const BodyId floor = cube({0, -0.5f, 0}, Motion::Static, false, {50, 0.5f, 50});
  const std::vector<BodyId> cubes = pile(20);
  const auto first = step();
  for (BodyId c : cubes) ASSERT_EQ(count(first, ContactKind::CollisionBegin, c), 1);

  // Every cube goes while the host walks the step's events, as a reset inside a contact does.
  for (BodyId c : cubes) world.destroyBody(c);
  for (const ContactEvent& e : world.events()) EXPECT_EQ(e.kind, ContactKind::Cancelled);
  const auto hit = world.raycast({4, 5, 0}, {0, -1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, floor);  // the cube that stood there is gone at once
  EXPECT_EQ(world.pairCount(), 0u);

  for (int i = 0; i < 3; ++i) EXPECT_TRUE(step().empty()) << "step " << i;  // no end for a destroyed pair
  EXPECT_EQ(world.bodyCount(), 1u);
}

TEST_F(Teardown, BodiesMadeRightAfterASweepInTheSameSlotsBeginTheirOwnContacts) {
  cube({0, -0.5f, 0}, Motion::Static, false, {50, 0.5f, 50});
  const std::vector<BodyId> old = pile(10);
  step();
  step();
  for (BodyId c : old) world.destroyBody(c);
  // The next level: the same places, the freed slots, and before any step.
  const std::vector<BodyId> next = pile(10);
  const BodyId knife = cube({40, 0.49f, 0}, Motion::Kinematic);
  const BodyId coin = cube({40, 0.49f, 0}, Motion::Static, true);

  const auto events = step();
  for (BodyId c : old) EXPECT_FALSE(world.contains(c));
  for (BodyId c : next) {
    EXPECT_EQ(count(events, ContactKind::CollisionBegin, c), 1);
    EXPECT_EQ(count(events, ContactKind::CollisionStay, c), 0);
  }
  EXPECT_EQ(count(events, ContactKind::TriggerEnter, knife), 1);
  EXPECT_EQ(count(events, ContactKind::TriggerEnter, coin), 1);
  for (const ContactEvent& e : events)
    for (BodyId c : old) EXPECT_FALSE(names(e, c));

  const auto after = step();
  for (BodyId c : next) EXPECT_EQ(count(after, ContactKind::CollisionStay, c), 1);
}

TEST_F(Teardown, ABodyBuiltBoxByBoxIsFoundAtOnceAndCollidesOnTheNextStep) {
  const BodyId floor = cube({0, -0.5f, 0}, Motion::Static, false, {50, 0.5f, 50});
  BodyDesc desc;
  desc.pose.position = {0, 0.49f, 0};
  const BodyId body = world.createBody(desc);
  std::vector<BoxId> boxes;
  for (int i = 0; i < 3; ++i) {
    BoxDesc box;
    box.center = {2.0f * static_cast<float>(i), 0, 0};
    box.halfExtents = glm::vec3(0.5f);
    boxes.push_back(world.addBox(body, box));
  }
  // A ray straight after the last box sees it; the centre of mass is the three boxes'.
  const auto hit = world.raycast({4, 5, 0}, {0, -1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->box, boxes.back());
  EXPECT_NEAR(world.centerOfMass(body).x, 2.0f, 1e-5f);

  const auto events = step();
  ASSERT_EQ(count(events, ContactKind::CollisionBegin, body), 1);
  const auto touch = std::find_if(events.begin(), events.end(),
                                  [&](const ContactEvent& e) { return names(e, body) && names(e, floor); });
  EXPECT_NE(touch, events.end());
  EXPECT_EQ(world.pairCount(), 1u);  // one body: one pair with the floor, however many boxes
}

TEST_F(Teardown, ADestroyedBodyNeverPairsWithWhatMovesIntoItsPlaceBeforeTheSweep) {
  const BodyId gone = cube({0, 0, 0}, Motion::Static);
  step();
  world.destroyBody(gone);
  const BodyId mover = cube({10, 0, 0}, Motion::Dynamic);
  world.setUseGravity(mover, false);
  world.setPose(mover, {{0, 0, 0}, glm::quat(1, 0, 0, 0)});
  EXPECT_EQ(world.pairCount(), 0u);
  EXPECT_TRUE(step().empty());
}

}  // namespace
}  // namespace engine::physics
