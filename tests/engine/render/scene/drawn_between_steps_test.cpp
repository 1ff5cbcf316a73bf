#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.h"
#include "engine/physics/scene/physics_components.h"
#include "engine/physics/scene/physics_system.h"
#include "engine/render/scene/render_scene.h"
#include "tests/support/types.h"

namespace engine::render {
namespace {

using physics::BoxCollider;
using physics::Rigidbody;

const TypeRegistry& types() {
  return korvalen::test::typesOnce([](TypeRegistry& t) {
    registerRenderTypes(t);
    physics::registerPhysicsTypes(t);
  });
}

// Physics steps every 0.02 s; frames of 0.03 s end half-way between two steps.
class DrawnBetweenSteps : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject& cam = world.createObject("Kamera");
    cam.setPosition({0, 0, -30});
    cam.addComponent<CameraView>();
    world.initialise(cam);
  }

  GameObject& body(const char* name, glm::vec3 at, GameObject* parent = nullptr) {
    GameObject& o = world.createObject(name, parent);
    o.setPosition(at);
    o.addComponent<Rigidbody>();
    o.addComponent<BoxCollider>();
    o.addComponent<BoxRenderer>();
    world.initialise(o);
    return o;
  }

  // Where each box is drawn, in the order the boxes were made.
  std::vector<glm::vec3> drawn() {
    scene.collect(frame);
    std::vector<glm::vec3> at;
    for (const BoxInstance& b : frame.camera(0).boxes) at.emplace_back(b.world[3]);
    return at;
  }

  World world{types()};
  physics::PhysicsSystem physics{world};
  RenderScene scene{world};
  FrameDesc frame;
};

void expectNear(glm::vec3 a, glm::vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(DrawnBetweenSteps, AFallingTurningBodyAndItsPartsAreDrawnHalfWayBetweenTwoSteps) {
  GameObject& chef = body("Sef", {0, 5, 0});
  GameObject& hat = world.createObject("Sapka", &chef);
  hat.setLocalPosition({0, 1, 0});
  hat.addComponent<BoxRenderer>();
  world.initialise(hat);
  chef.getComponent<Rigidbody>()->setAngularVelocity({0, 0, 2});
  for (int i = 0; i < 20; ++i) world.frame(0.02);
  const glm::vec3 from = chef.position();
  const glm::quat turnFrom = chef.rotation();

  world.frame(0.03);  // one step, then half of the next
  const glm::vec3 to = chef.position();
  const glm::quat turnTo = chef.rotation();
  ASSERT_GT(from.y - to.y, 0.05f) << "the step moved it";
  const auto at = drawn();
  ASSERT_EQ(at.size(), 2u);
  const glm::vec3 mid = 0.5f * (from + to);
  expectNear(at[0], mid);
  expectNear(at[1], mid + glm::slerp(turnFrom, turnTo, 0.5f) * glm::vec3(0, 1, 0));
  EXPECT_EQ(chef.position(), to) << "what the game reads is the stepped pose";
  EXPECT_EQ(hat.position(), to + turnTo * glm::vec3(0, 1, 0));

  world.frame(0.01);  // a step ends on the frame: drawn where that step began
  expectNear(drawn()[0], to);
}

// Code that places a body after a step, with or without telling the body, has it drawn where it
// put it, and the next step starts from there.
class PlacedByCode : public DrawnBetweenSteps, public ::testing::WithParamInterface<bool> {};

TEST_P(PlacedByCode, IsDrawnAtItsNewPlaceNeverOnTheWay) {
  GameObject& chef = body("Sef", {0, 5, 0});
  for (int i = 0; i < 20; ++i) world.frame(0.02);
  world.frame(0.03);
  const glm::vec3 there{8, 2, 0};
  chef.setPosition(there);
  if (GetParam()) chef.getComponent<Rigidbody>()->teleport();
  EXPECT_EQ(drawn()[0], there);

  world.frame(0.02);  // one step, and half-way to the next again
  const glm::vec3 stepped = chef.position();
  ASSERT_LT(stepped.y, there.y);
  const glm::vec3 at = drawn()[0];
  EXPECT_NEAR(at.x, there.x, 1e-4f);
  EXPECT_NEAR(at.y, 0.5f * (there.y + stepped.y), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(DrawnBetweenSteps, PlacedByCode, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "AndTeleported" : "Only"; });

// A kinematic body that code moves step by step and then lets go, as the chef on his knife is,
// starts to be drawn between steps from where it was let go.
TEST_F(DrawnBetweenSteps, ABodyLetGoByCodeIsDrawnFromWhereItWasLetGo) {
  GameObject& chef = body("Sef", {0, 5, 0});
  for (int i = 0; i < 20; ++i) world.frame(0.02);
  auto& rb = *chef.getComponent<Rigidbody>();
  rb.setKinematic(true);
  for (int i = 0; i < 10; ++i) {
    chef.translate({0, 0.2f, 0});
    world.frame(0.02);
  }
  world.frame(0.01);
  const glm::vec3 letGo = chef.position();
  rb.setKinematic(false);
  EXPECT_EQ(drawn()[0], letGo);
}

// A body below a moving one answers to its own steps: one that holds still is drawn still.
TEST_F(DrawnBetweenSteps, ABodyUnderAMovingBodyIsDrawnByItsOwnSteps) {
  GameObject& chef = body("Sef", {0, 5, 0});
  GameObject& knife = body("Bicak", {3, 5, 0}, &chef);
  knife.getComponent<Rigidbody>()->setUseGravity(false);
  for (int i = 0; i < 20; ++i) world.frame(0.02);
  world.frame(0.03);
  ASSERT_LT(chef.position().y, 4.5f);
  const auto at = drawn();
  ASSERT_EQ(at.size(), 2u);
  EXPECT_GT(at[0].y, chef.position().y) << "the chef is drawn a half step back";
  expectNear(at[1], knife.position());
  expectNear(knife.position(), {3, 5, 0});
}

}  // namespace
}  // namespace engine::render
