#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/scene/physics_system.h"
#include "tests/support/types.h"

namespace engine::physics {
namespace {

class ContactLog : public Component {
 public:
  std::vector<std::string> seen;
  void onCollisionEnter(const Collision& c) override { seen.push_back("enter " + c.other->name()); }
  void onCollisionStay(const Collision& c) override {
    if (seen.empty() || seen.back() != "stay " + c.other->name()) seen.push_back("stay " + c.other->name());
  }
  void onTriggerEnter(const Collision& c) override { seen.push_back("trigger " + c.other->name()); }
};

// Hears collisions only, as a cut cube of the game does.
class CollisionsOnly : public Component {
 public:
  int collisions = 0;
  void onCollisionEnter(const Collision&) override { ++collisions; }
};

const TypeRegistry& types() {
  return korvalen::test::typesOnce([](TypeRegistry& t) {
    registerPhysicsTypes(t);
    t.add<ContactLog>("ContactLog");
    t.add<CollisionsOnly>("CollisionsOnly");
  });
}

class PhysicsScene : public ::testing::Test {
 protected:
  GameObject& box(const std::string& name, glm::vec3 at, bool body, bool kinematic = false, bool trigger = false) {
    GameObject& o = world.createObject(name);
    o.setPosition(at);
    if (body) o.addComponent<Rigidbody>().isKinematic = kinematic;
    o.addComponent<BoxCollider>().isTrigger = trigger;
    o.addComponent<ContactLog>();
    world.initialise(o);
    return o;
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) world.frame(0.02);
  }

  World world{types()};
  PhysicsSystem physics{world};
};

TEST_F(PhysicsScene, AFallingBodyLandsAndBothSidesHearIt) {
  GameObject& floor = box("Zemin", {0, 0, 0}, false);
  floor.setLocalScale({10, 1, 10});
  floor.getComponent<BoxCollider>()->setGeometry({0, 0, 0}, {1, 1, 1});
  GameObject& crate = box("Kutu", {0, 3, 0}, true);
  run(100);
  EXPECT_NEAR(crate.position().y, 1.0f, 0.05f) << "rests on the floor";
  const auto& fell = crate.getComponent<ContactLog>()->seen;
  const auto& hit = floor.getComponent<ContactLog>()->seen;
  ASSERT_GE(fell.size(), 2u);
  EXPECT_EQ(fell[0], "enter Zemin");
  EXPECT_EQ(fell[1], "stay Zemin");
  ASSERT_FALSE(hit.empty());
  EXPECT_EQ(hit[0], "enter Kutu");
}

TEST_F(PhysicsScene, AKinematicBodyMovedByCodeEntersATrigger) {
  GameObject& gate = box("Kapi", {3, 0, 0}, false, false, /*trigger=*/true);
  GameObject& knife = box("Bicak", {0, 0, 0}, true, /*kinematic=*/true);
  for (int i = 0; i < 30; ++i) {
    knife.translate({0.1f, 0, 0});
    run(1);
  }
  EXPECT_EQ(knife.getComponent<ContactLog>()->seen, (std::vector<std::string>{"trigger Kapi"}));
  EXPECT_EQ(gate.getComponent<ContactLog>()->seen, (std::vector<std::string>{"trigger Bicak"}));
}

TEST_F(PhysicsScene, RayCastNamesTheObjectAndSkipsMaskedLayers) {
  GameObject& near = box("Yakin", {0, -2, 0}, false);
  near.setLayer(12);
  box("Uzak", {0, -5, 0}, false);
  run(1);
  auto hit = physics.raycast({0, 0, 0}, {0, -1, 0}, 20, allLayers & ~layerBit(12));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Uzak");
  hit = physics.raycast({0, 0, 0}, {0, -1, 0}, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Yakin");
}

// A kinematic trigger cube moved into two still triggers: one whose object hears triggers, one
// whose object hears collisions only, and so makes no pair until a listener joins it.
TEST_F(PhysicsScene, TriggerPairsAreMadeForObjectsThatListen) {
  GameObject& heard = box("Duyan", {3, 0, 0}, false, false, /*trigger=*/true);
  GameObject& deaf = world.createObject("Sagir");
  deaf.setPosition({3, 0, 3});
  deaf.addComponent<BoxCollider>().isTrigger = true;
  deaf.addComponent<CollisionsOnly>();
  world.initialise(deaf);
  GameObject& cube = world.createObject("Kup");
  cube.addComponent<Rigidbody>().isKinematic = true;
  cube.addComponent<BoxCollider>().isTrigger = true;
  cube.addComponent<CollisionsOnly>();
  world.initialise(cube);
  GameObject& twin = world.createObject("Ikiz");  // the same, overlapping the cube from the start
  twin.addComponent<Rigidbody>().isKinematic = true;
  twin.addComponent<BoxCollider>().isTrigger = true;
  world.initialise(twin);
  run(1);
  EXPECT_EQ(physics.physics().pairCount(), 0u) << "cube and twin hear nothing";

  for (int i = 0; i < 30; ++i) {
    cube.translate({0.1f, 0, 0});
    run(1);
  }
  EXPECT_EQ(heard.getComponent<ContactLog>()->seen, (std::vector<std::string>{"trigger Kup"}));
  cube.setPosition({3, 0, 3});
  run(1);
  EXPECT_EQ(physics.physics().pairCount(), 0u) << "the cube in the deaf trigger";

  deaf.addComponent<ContactLog>();  // a listener joins: the pair is made, the cube already in it is heard
  run(1);
  EXPECT_EQ(deaf.getComponent<ContactLog>()->seen, (std::vector<std::string>{"trigger Kup"}));
}

// A hundred boxes of 27 touching trigger cubes at one spot, as the game builds boxes: no pairs
// among them, and a knife growing up through the pile enters each cube of its column.
TEST_F(PhysicsScene, AHundredBoxesAtOneSpotMakeNoPairsAndAGrowingKnifeEntersItsColumn) {
  for (int b = 0; b < 100; ++b) {
    GameObject& crate = world.createObject("Kutu");
    for (int i = 0; i < 27; ++i) {
      GameObject& cube = world.createObject("Kup", &crate);
      cube.setLocalPosition({1.1f * static_cast<float>(i % 3 - 1), 0.55f + 1.1f * static_cast<float>(i / 3 % 3),
                             1.1f * static_cast<float>(i / 9 - 1)});
      cube.addComponent<Rigidbody>().isKinematic = true;
      auto& collider = cube.addComponent<BoxCollider>();
      collider.size = glm::vec3(1.1f);
      collider.isTrigger = true;
      cube.addComponent<CollisionsOnly>();
    }
    world.initialise(crate);
  }
  run(1);
  EXPECT_EQ(physics.physics().pairCount(), 0u);

  GameObject& knife = box("Bicak", {0.2f, -0.5f, 0.2f}, true, /*kinematic=*/true);
  knife.getComponent<Rigidbody>()->setUseGravity(false);
  const BoxId blade = knife.getComponent<BoxCollider>()->box();
  for (int i = 1; i <= 40; ++i) {
    const float height = 0.1f * static_cast<float>(i);
    physics.physics().setBoxGeometry(blade, {0, height / 2, 0}, {0.05f, height / 2, 0.05f});
    run(1);
  }
  EXPECT_EQ(knife.getComponent<ContactLog>()->seen.size(), 300u) << "three cubes of each box";
  EXPECT_LE(physics.physics().pairCount(), 300u);
}

TEST_F(PhysicsScene, RemovingAnObjectRemovesItsBody) {
  GameObject& crate = box("Kutu", {0, 3, 0}, true);
  EXPECT_EQ(physics.physics().bodyCount(), 1u);
  world.destroy(crate);
  run(1);
  EXPECT_EQ(physics.physics().bodyCount(), 0u);
}

// Each step looks only at the objects whose pose, layer or components changed; every way of
// changing them must still reach the body before the step.
TEST_F(PhysicsScene, ABodyFollowsEveryChangeOfItsObjectBeforeTheNextStep) {
  GameObject& top = world.createObject("Ust");
  GameObject& middle = world.createObject("Orta", &top);
  world.initialise(top);
  GameObject& knife = box("Bicak", {0, 0, 0}, true, /*kinematic=*/true);
  knife.setParent(&middle);
  GameObject& crate = box("Kutu", {0, 5, 0}, true, /*kinematic=*/true);
  run(1);
  auto at = [&](GameObject& o) { return physics.physics().pose(o.getComponent<Rigidbody>()->body()).position; };

  crate.setLocalPosition({1, 5, 0});
  crate.setLocalPosition({2, 5, 0});  // a second move while nothing has read the first
  top.setLocalPosition({0, 1, 0});
  top.setLocalPosition({0, 2, 0});  // the chain below is already stale
  run(1);
  EXPECT_EQ(at(crate), glm::vec3(2, 5, 0));
  EXPECT_EQ(at(knife), glm::vec3(0, 2, 0));

  EXPECT_EQ(knife.position(), glm::vec3(0, 2, 0));  // read by someone else before the move
  middle.setLocalPosition({3, 0, 0});
  crate.setLocalPosition({3, 5, 0});  // the step's own look left its pose unread
  run(1);
  EXPECT_EQ(at(knife), glm::vec3(3, 2, 0));
  EXPECT_EQ(at(crate), glm::vec3(3, 5, 0));

  crate.setLayer(5);
  run(1);
  EXPECT_EQ(physics.physics().layer(crate.getComponent<Rigidbody>()->body()), 5);
  EXPECT_FALSE(physics.raycast({3, 3.5f, 0}, {0, 1, 0}, 10, ~(1u << 5)));
  EXPECT_TRUE(physics.raycast({3, 3.5f, 0}, {0, 1, 0}, 10, 1u << 5));
}

}  // namespace
}  // namespace engine::physics
