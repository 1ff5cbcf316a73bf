/*
 * Checks which contact events a step reports, which bodies and boxes they name, and when they
 * stop. Bodies are placed so that they overlap, touch or part, the world advances, and the events
 * of each step are compared with what the pair should give. Solid pairs go through begin, stay and
 * end, while trigger pairs give an enter and an exit. The order of the two sides within an event
 * is left open, so tests look up a side by its body. Several tests change or destroy boxes and
 * bodies between steps, or during the walk over the events, and check what the list then holds.
 */
#include "tests/engine/physics/physics_fixture.h"

#include <ostream>

#include <algorithm>
#include <cmath>

namespace engine::physics::testing {
namespace {

using PhysicsContacts = PhysicsTest;

struct TriggerHost {
  const char* name;
  Motion motion;
};

void PrintTo(const TriggerHost& c, std::ostream* os) { *os << c.name; }

class TriggerHosts : public PhysicsTest, public ::testing::WithParamInterface<TriggerHost> {};

TEST_P(TriggerHosts, KinematicBoxMovedThroughTriggerEntersOnceAndLeaves) {
  const BodyId host = body({0, 0, 0}, GetParam().motion, glm::vec3(0.5f), true, 1);
  // Without this the dynamic host would fall out of the knife's path.
  world.setUseGravity(host, false);
  const BodyId knife = body({-3, 0, 0}, Motion::Kinematic, glm::vec3(0.25f), false, 2);

  std::vector<ContactEvent> seen;
  for (int i = 1; i <= 60; ++i) {
    world.setPose(knife, {{-3 + 0.1f * static_cast<float>(i), 0, 0}, {}});
    for (const ContactEvent& e : step()) seen.push_back(e);
  }
  // Stops the test here if the count is wrong, since the lines below index both events.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].kind, ContactKind::TriggerEnter);
  EXPECT_EQ(seen[1].kind, ContactKind::TriggerExit);
  const ContactEvent& enter = seen[0];
  ASSERT_TRUE(between(enter, host, knife));
  // Either body may be side a, so the sides are sorted out by id before their data is compared.
  const ContactSide& hostSide = enter.a.body == host ? enter.a : enter.b;
  const ContactSide& knifeSide = enter.a.body == host ? enter.b : enter.a;
  EXPECT_EQ(hostSide.userData, 1u);
  // The box carries its own number apart from its body's: 11 on body 1 and 21 on body 2.
  EXPECT_EQ(hostSide.boxUserData, 11u);
  EXPECT_TRUE(hostSide.trigger);
  EXPECT_EQ(knifeSide.userData, 2u);
  EXPECT_EQ(knifeSide.boxUserData, 21u);
  EXPECT_FALSE(knifeSide.trigger);
}

INSTANTIATE_TEST_SUITE_P(PhysicsContacts, TriggerHosts,
                         ::testing::Values(TriggerHost{"Static", Motion::Static},
                                           TriggerHost{"Dynamic", Motion::Dynamic}),
                         [](const auto& info) { return std::string(info.param.name); });

// The body never moves; only its box gets taller. The cube spans y = 2 to 3, so the enter is due
// when the height reaches 2.0, at i = 20. At the final height of 4 the two still overlap, so no
// exit may appear.
TEST_F(PhysicsContacts, GrowingKinematicKnifeEntersTheTriggerItReaches) {
  const BodyId cube = body({0, 2.5f, 0}, Motion::Static, glm::vec3(0.5f), true, 1);
  BodyDesc desc;
  desc.motion = Motion::Kinematic;
  const BodyId knife = world.createBody(desc);
  const BoxId blade = world.addBox(knife, {{0, 0.05f, 0}, {0.1f, 0.05f, 0.1f}, false, 0});

  int enters = 0;
  float heightAtEnter = 0;
  for (int i = 1; i <= 40; ++i) {
    const float height = 0.1f * static_cast<float>(i);
    // Centre and half height are both height / 2, which keeps the bottom of the blade at y = 0.
    world.setBoxGeometry(blade, {0, height / 2, 0}, {0.1f, height / 2, 0.1f});
    for (const ContactEvent& e : step()) {
      ASSERT_TRUE(between(e, cube, knife));
      ASSERT_EQ(e.kind, ContactKind::TriggerEnter);
      ++enters;
      heightAtEnter = height;
    }
  }
  EXPECT_EQ(enters, 1);
  // Heights grow by 0.1, so the tolerance of 0.11 lets the enter come one step early or late.
  EXPECT_NEAR(heightAtEnter, 2.0f, 0.11f);
}

// The box starts with its bottom 0.05 above the floor, so the first contact comes from a real fall
// and has a downward speed to check.
TEST_F(PhysicsContacts, CollisionBeginsThenStaysOnTheNextStepAndEndsWhenLifted) {
  const BodyId ground = floor(1);
  const BodyId box = body({0, 0.3f, 0}, Motion::Dynamic, glm::vec3(0.25f), false, 2);

  const auto all = steps(30);
  int begin = -1;
  // The outer loop stops after the first step that holds a begin, so the index names the step of
  // first touch.
  for (int i = 0; i < 30 && begin < 0; ++i)
    for (const ContactEvent& e : all[static_cast<std::size_t>(i)])
      if (e.kind == ContactKind::CollisionBegin) begin = i;
  ASSERT_GE(begin, 0);
  EXPECT_EQ(count(all, ContactKind::CollisionBegin), 1);

  const ContactEvent& first = all[static_cast<std::size_t>(begin)].front();
  ASSERT_TRUE(between(first, ground, box));
  const bool boxIsA = first.a.body == box;
  EXPECT_EQ((boxIsA ? first.a : first.b).userData, 2u);
  EXPECT_EQ((boxIsA ? first.b : first.a).userData, 1u);
  // The sign factor turns the value to the box's point of view. With the box as a, the normal
  // points up; with the box as b, it points down and -1 flips it. The relative velocity, a against
  // b, is treated the same way.
  EXPECT_GT(first.normal.y * (boxIsA ? 1.0f : -1.0f), 0.9f);            // from b towards a
  EXPECT_LT(first.relativeVelocity.y * (boxIsA ? 1.0f : -1.0f), 0.0f);  // the box comes down

  const auto& next = all[static_cast<std::size_t>(begin) + 1];
  // The pair gives a single event in this step, with no second begin beside the stay.
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(next[0].kind, ContactKind::CollisionStay);
  EXPECT_TRUE(between(next[0], ground, box));

  // Placing the box high above the floor parts the pair without a bounce, and the next step must
  // report the end and nothing else.
  world.setPose(box, {{0, 5, 0}, {}});
  const auto lifted = step();
  ASSERT_EQ(lifted.size(), 1u);
  EXPECT_EQ(lifted[0].kind, ContactKind::CollisionEnd);
  EXPECT_TRUE(between(lifted[0], ground, box));
}

struct PairCase {
  const char* name;
  Motion motionA;
  bool triggerA;
  int layerA;
  Motion motionB;
  bool triggerB;
  int layerB;
  // Empty means that the pair must report nothing at all.
  std::optional<ContactKind> expected;
  bool listensA = true;
  bool listensB = true;
};

void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

// Two overlapping boxes, weightless; layers 3 and 4 are set not to touch.
class PairRules : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

// The centres are 0.4 apart and the half widths add up to 0.5, so the boxes overlap by 0.1 from
// the start. Whether an event appears then depends on motion, trigger flags, layers and listening
// alone.
TEST_P(PairRules, DecideWhatTwoOverlappingBoxesReport) {
  const PairCase& c = GetParam();
  world.setLayerCollision(3, 4, false);
  const BodyId a = body({0, 0, 0}, c.motionA, glm::vec3(0.25f), c.triggerA, 1);
  const BodyId b = body({0.4f, 0, 0}, c.motionB, glm::vec3(0.25f), c.triggerB, 2);
  // Layers and listening are set after the bodies exist but before the first step, and that step
  // must already follow them.
  world.setLayer(a, c.layerA);
  world.setLayer(b, c.layerB);
  world.setListensToTriggers(a, c.listensA);
  world.setListensToTriggers(b, c.listensB);
  for (BodyId x : {a, b}) world.setUseGravity(x, false);

  const auto first = step();
  if (!c.expected) {
    EXPECT_TRUE(first.empty());
  } else {
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].kind, *c.expected);
  }
}

// Two solids report only if at least one is dynamic, while a pair with a trigger needs just one
// side that is not static. The layer rule works whichever side has which layer (3 with 4, and 4
// with 3), and layer 5 shows that layer 3 still touches others. Listening matters only where a
// trigger is involved, and one listening side is enough.
INSTANTIATE_TEST_SUITE_P(
    PhysicsContacts, PairRules,
    ::testing::Values(
        PairCase{"DynamicOnStatic", Motion::Dynamic, false, 0, Motion::Static, false, 0, ContactKind::CollisionBegin},
        PairCase{"KinematicPushesDynamic", Motion::Kinematic, false, 0, Motion::Dynamic, false, 0,
                 ContactKind::CollisionBegin},
        PairCase{"KinematicOnStatic", Motion::Kinematic, false, 0, Motion::Static, false, 0, std::nullopt},
        PairCase{"TwoKinematic", Motion::Kinematic, false, 0, Motion::Kinematic, false, 0, std::nullopt},
        PairCase{"KinematicInStaticTrigger", Motion::Kinematic, false, 0, Motion::Static, true, 0,
                 ContactKind::TriggerEnter},
        PairCase{"KinematicTriggerOverStatic", Motion::Kinematic, true, 0, Motion::Static, false, 0,
                 ContactKind::TriggerEnter},
        PairCase{"StaticInStaticTrigger", Motion::Static, false, 0, Motion::Static, true, 0, std::nullopt},
        PairCase{"TwoDynamicTriggers", Motion::Dynamic, true, 0, Motion::Dynamic, true, 0, ContactKind::TriggerEnter},
        PairCase{"LayersApart", Motion::Dynamic, false, 3, Motion::Static, false, 4, std::nullopt},
        PairCase{"TriggerLayersApart", Motion::Kinematic, false, 4, Motion::Static, true, 3, std::nullopt},
        PairCase{"OtherLayers", Motion::Dynamic, false, 3, Motion::Static, false, 5, ContactKind::CollisionBegin},
        // A pair with a trigger box needs a side that hears triggers; solid pairs do not.
        PairCase{"UnheardKinematicTriggers", Motion::Kinematic, true, 0, Motion::Kinematic, true, 0, std::nullopt,
                 false, false},
        PairCase{"UnheardTriggerOverDynamic", Motion::Kinematic, true, 0, Motion::Dynamic, false, 0, std::nullopt,
                 false, false},
        PairCase{"KinematicTriggerInAStillTriggerThatListens", Motion::Kinematic, true, 0, Motion::Static, true, 0,
                 ContactKind::TriggerEnter, false, true},
        PairCase{"ListeningKnifeInAnUnheardTrigger", Motion::Kinematic, false, 0, Motion::Static, true, 0,
                 ContactKind::TriggerEnter, true, false},
        PairCase{"UnheardSolids", Motion::Dynamic, false, 0, Motion::Static, false, 0, ContactKind::CollisionBegin,
                 false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsContacts, TriggerBoxesGiveNoResponse) {
  floor();
  const BodyId box = body({0, 0.25f, 0}, Motion::Dynamic, glm::vec3(0.25f), true);
  run(30);
  // A solid box would rest at y = 0.25, so being below -0.5 shows that the floor gave it no
  // support.
  EXPECT_LT(world.pose(box).position.y, -0.5f);
}

// The change is made to the floor, not to the sleeping box. The box must still wake, or it would
// hang in the air where its support used to be.
TEST_F(PhysicsContacts, SleeperOnAFloorMovedToAnotherLayerWakesAndFalls) {
  world.setLayerCollision(12, 0, false);
  const BodyId ground = floor();
  const BodyId box = body({0, 0.25f, 0}, Motion::Dynamic);
  run(200);
  // The test means something only if the box is asleep by now, so it stops here otherwise.
  ASSERT_FALSE(world.isAwake(box));
  world.setLayer(ground, 12);
  run(30);
  EXPECT_LT(world.pose(box).position.y, -0.5f);
}

// The trigger at x = -1 holds the left box of a two-box body, and the right box at x = 1 is
// outside it. Removing the left box must end that overlap without touching the body or the right
// box.
TEST_F(PhysicsContacts, DestroyingABoxKeepsTheBodyAndStopsNamingTheBox) {
  const BodyId cube = body({-1, 0, 0}, Motion::Static, glm::vec3(0.3f), true, 1);
  BodyDesc desc;
  desc.useGravity = false;
  desc.userData = 2;
  const BodyId pair = world.createBody(desc);
  const BoxId left = world.addBox(pair, {{-1, 0, 0}, glm::vec3(0.2f), false, 21});
  const BoxId right = world.addBox(pair, {{1, 0, 0}, glm::vec3(0.2f), false, 22});

  const auto entered = step();
  ASSERT_EQ(entered.size(), 1u);
  EXPECT_EQ(entered[0].kind, ContactKind::TriggerEnter);
  const ContactSide& pairSide = entered[0].a.body == pair ? entered[0].a : entered[0].b;
  EXPECT_EQ(pairSide.box, left);
  EXPECT_EQ(pairSide.boxUserData, 21u);

  world.destroyBox(left);
  EXPECT_FALSE(world.contains(left));
  EXPECT_TRUE(world.contains(right));
  const auto exited = step();
  ASSERT_EQ(exited.size(), 1u);
  EXPECT_EQ(exited[0].kind, ContactKind::TriggerExit);
  // The exit arrives one step after the box was destroyed, so neither side may carry its id, which
  // no longer refers to anything.
  EXPECT_NE(exited[0].a.box, left);
  EXPECT_NE(exited[0].b.box, left);

  // The body lives on with its other box, which now passes through the trigger.
  world.setPose(pair, {{-2, 0, 0}, {}});
  const auto again = step();
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].kind, ContactKind::TriggerEnter);
  // With the body at x = -2, the right box at local x = 1 lies at -1, in the middle of the cube.
  EXPECT_EQ((again[0].a.body == pair ? again[0].a : again[0].b).box, right);
  EXPECT_TRUE(between(again[0], cube, pair));
}

TEST_F(PhysicsContacts, LastBoxGoneLetsTheBodyFallThrough) {
  floor();
  BodyDesc desc;
  desc.pose.position = {0, 0.25f, 0};
  const BodyId box = world.createBody(desc);
  const BoxId only = world.addBox(box, {{0, 0, 0}, glm::vec3(0.25f), false, 0});
  // Lets the contact with the floor form first, so that there is something to end when the box
  // goes.
  run(5);
  world.destroyBox(only);
  const auto after = steps(30);
  // Losing the box ends the contact once, and no stay may follow. The body itself remains and
  // falls on without any shape.
  EXPECT_EQ(count(after, ContactKind::CollisionEnd), 1);
  EXPECT_EQ(count(after, ContactKind::CollisionStay), 0);
  EXPECT_LT(world.pose(box).position.y, -0.5f);
}

TEST_F(PhysicsContacts, TogglingTriggerAndSolid) {
  const BodyId ground = floor();
  BodyDesc desc;
  desc.pose.position = {0, 0.25f, 0};
  const BodyId box = world.createBody(desc);
  const BoxId shape = world.addBox(box, {{0, 0, 0}, glm::vec3(0.25f), false, 0});
  run(10);

  // The box is touching the floor when it becomes a trigger, so the same step has to end the
  // collision and report the trigger overlap.
  world.setBoxTrigger(shape, true);
  EXPECT_TRUE(world.box(shape).trigger);
  const auto after = step();
  std::vector<ContactKind> kinds;
  for (const ContactEvent& e : after) {
    EXPECT_TRUE(between(e, ground, box));
    kinds.push_back(e.kind);
  }
  // The order of the two events is left open. Sorting puts them in the order of the enum's values,
  // which the expected list must follow.
  std::sort(kinds.begin(), kinds.end());
  EXPECT_EQ(kinds, (std::vector{ContactKind::CollisionEnd, ContactKind::TriggerEnter}));
  run(30);
  EXPECT_LT(world.pose(box).position.y, -0.5f);

  world.setBoxTrigger(shape, false);
  // The box has sunk below the floor as a trigger, so it is lifted above it and its falling speed
  // cleared before it lands as a solid. It comes to rest at its half height, 0.25.
  world.setPose(box, {{0, 1, 0}, {}});
  world.setLinearVelocity(box, glm::vec3(0.0f));
  const auto landing = steps(60);
  EXPECT_EQ(count(landing, ContactKind::CollisionBegin), 1);
  EXPECT_NEAR(world.pose(box).position.y, 0.25f, 0.02f);
}

// Destroying a body drops its contact without an end event. A new body that gets the same index
// must not inherit that contact, so its first event is a begin and not a stay.
TEST_F(PhysicsContacts, DestroyedBodyLeavesNoEventsAndItsSlotStartsClean) {
  const BodyId ground = floor();
  const BodyId box = body({0, 0.25f, 0}, Motion::Dynamic);
  run(3);
  world.destroyBody(box);
  for (const auto& stepEvents : steps(3)) EXPECT_TRUE(stepEvents.empty());

  const BodyId next = body({0, 0.25f, 0}, Motion::Dynamic);
  // Without the reused index the check below would say nothing about leftover contacts.
  ASSERT_EQ(next.index, box.index);
  const auto first = step();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].kind, ContactKind::CollisionBegin);
  EXPECT_TRUE(between(first[0], ground, next));
}

// The box touches the floor and overlaps the trigger, which gives two events; the floor and the
// trigger are both static and give none between them. Whichever event comes first, its handler
// destroys the box, and the other must then read as cancelled.
TEST_F(PhysicsContacts, DestroyingDuringTheEventWalkCancelsLaterEventsInPlace) {
  floor();
  body({0, 0.25f, 0}, Motion::Static, glm::vec3(0.5f), true);
  const BodyId box = body({0, 0.25f, 0}, Motion::Dynamic);
  world.step(stepLength);
  // The span is held while destroyBody runs inside the loop, so the events must keep their place
  // and number; removing entries would upset the walk.
  const std::span<const ContactEvent> events = world.events();
  ASSERT_EQ(events.size(), 2u);
  int handled = 0;
  for (const ContactEvent& e : events) {
    if (e.kind == ContactKind::Cancelled) continue;
    ++handled;
    if (names(e, box)) world.destroyBody(box);
  }
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(world.events().size(), 2u);
  EXPECT_EQ(world.events()[1].kind, ContactKind::Cancelled);
  // The next step starts a new list: the cancelled entry is gone and the destroyed box adds no end
  // or exit.
  world.step(stepLength);
  EXPECT_TRUE(world.events().empty());
}

}  // namespace
}  // namespace engine::physics::testing
