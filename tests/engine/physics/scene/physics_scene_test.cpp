#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/scene/physics_system.h"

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

const TypeRegistry& types() {
  static TypeRegistry r = [] {
    TypeRegistry t;
    registerPhysicsTypes(t);
    t.add<ContactLog>("ContactLog");
    return t;
  }();
  return r;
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

TEST_F(PhysicsScene, RemovingAnObjectRemovesItsBody) {
  GameObject& crate = box("Kutu", {0, 3, 0}, true);
  EXPECT_EQ(physics.physics().bodyCount(), 1u);
  world.destroy(crate);
  run(1);
  EXPECT_EQ(physics.physics().bodyCount(), 0u);
}

}  // namespace
}  // namespace engine::physics
