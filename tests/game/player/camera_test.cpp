/*
 * Checks where the following camera ends up when the chef is moved by hand. The fixture runs one
 * frame so that the camera keeps its offset to the chef. The follow tests then move the chef, step
 * frames and compare positions. The finish tests instead call the level controller's fixedUpdate
 * directly and look at the offset it changes on the camera.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "engine/physics/scene/physics_components.h"
#include "engine/render/scene/render_components.h"
#include "engine/types/engine_types.h"
#include "game/control/bolumler_yonetimi.h"
#include "game/control/kamera_takip.h"
#include "game/game_types.h"
#include "game/player/oyuncu.h"

namespace game {
namespace {

// The function-local static is filled once, on the first call, and every test's world is then
// built from the same registry.
const engine::TypeRegistry& types() {
  static const engine::TypeRegistry t = [] {
    engine::TypeRegistry r;
    engine::registerEngineTypes(r);
    registerGameTypes(r);
    return r;
  }();
  return t;
}

class Camera : public ::testing::Test {
 protected:
  Camera() {
    sef = &world.spawn("Şef").addComponent<Oyuncu>();
    engine::GameObject& k = world.spawn("Kamera");
    k.setPosition({10, 13, -42});
    kamera = &k.addComponent<KameraTakip>();
    world.frame(1.0 / 60);  // starts: the offset to the chef is kept from here on
  }

  engine::World world{types(), 5};
  Oyuncu* sef = nullptr;
  KameraTakip* kamera = nullptr;
};

// One step of critically damped smoothing with no speed limit, written out.
glm::vec3 smoothStep(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float T, float dt) {
  // With T = 0.125 and dt = 1/60, omega is 16, x about 0.267 and k about 0.766. From rest 6 units
  // short of the target, c is -6 and s is -1.6, so the step ends at -7.6 * 0.766, about 5.82 units
  // short, with a velocity of about 19.6.
  const float omega = 2 / T;
  const float x = omega * dt;
  const float k = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const glm::vec3 c = current - target;
  const glm::vec3 s = (velocity + omega * c) * dt;
  velocity = (velocity - omega * s) * k;
  return target + (c + s) * k;
}

TEST_F(Camera, FollowsTheChefWithTheSmoothDampStepAndSettlesOnTheOffset) {
  const glm::vec3 offset = kamera->offset;
  EXPECT_EQ(offset, glm::vec3(10, 13, -42));
  sef->gameObject().setPosition({6, 0, 0});
  // The reference run starts where the camera stands, at zero speed, and carries its own position
  // and speed from step to step, so a wrong speed in the camera shows from the second frame on.
  glm::vec3 expected = kamera->gameObject().position(), hiz{0};
  for (int i = 0; i < 5; ++i) {
    world.frame(1.0 / 60);
    expected = smoothStep(expected, glm::vec3(6, 0, 0) + offset, hiz, 0.125f, world.time().deltaTime);
    EXPECT_NEAR(glm::distance(kamera->gameObject().position(), expected), 0, 1e-4) << "frame " << i;
  }
  for (int i = 0; i < 120; ++i) world.frame(1.0 / 60);
  EXPECT_NEAR(glm::distance(kamera->gameObject().position(), glm::vec3(16, 13, -42)), 0, 1e-3);
}

TEST_F(Camera, DoesNotFollowWhileOffOrShaking) {
  kamera->TakipDurumu(false);
  sef->gameObject().setPosition({6, 0, 0});
  world.frame(1.0 / 60);
  EXPECT_EQ(kamera->gameObject().position(), glm::vec3(10, 13, -42));
  // The chef is still 6 units away from where the camera expects him, so without the shaking flag
  // this frame would move it.
  kamera->TakipDurumu(true);
  kamera->sallaniyor = true;
  world.frame(1.0 / 60);
  EXPECT_EQ(kamera->gameObject().position(), glm::vec3(10, 13, -42));
}

TEST_F(Camera, WithoutAnAnimatorTheCameraNeverShakes) {
  // The fixture gives the camera object no animator. A flag left on here would stop the following,
  // as the test above shows.
  kamera->Sallan();
  EXPECT_FALSE(kamera->sallaniyor);
}

TEST_F(Camera, TheFinishPullBackHappensOnceAndIsUndoneForTheNextAttempt) {
  auto& b = world.spawn("BolumlerYonetimi").addComponent<BolumlerYonetimi>();
  b.oyuncu = sef;
  b.kamera = kamera;
  b.oyunBitti = false;
  b.mesafe = 20;
  const glm::vec3 offset = kamera->offset;
  // With the finish at 20, x = 14 leaves 6 units and 15.5 leaves 4.5, so the trigger distance lies
  // between them. One pull takes the offset from (10, 13, -42) to (0, 13, -82); a second would
  // give (-10, 13, -122).
  sef->gameObject().setPosition({14, 0, 0});
  b.fixedUpdate();
  EXPECT_FALSE(b.bitiskameragerialindi) << "6 units from the finish";
  sef->gameObject().setPosition({15.5f, 0, 0});
  b.fixedUpdate();
  b.fixedUpdate();
  EXPECT_TRUE(b.bitiskameragerialindi);
  EXPECT_EQ(kamera->offset, offset - glm::vec3(10, 0, 40)) << "pulled back once";
  b.KameraDuzelt();
  EXPECT_FALSE(b.bitiskameragerialindi);
  EXPECT_EQ(kamera->offset, offset);
  b.fixedUpdate();
  EXPECT_TRUE(b.bitiskameragerialindi) << "and again when the chef is still near";
}

TEST_F(Camera, BossLevelsAndEndedAttemptsDriveNoPullBack) {
  auto& b = world.spawn("BolumlerYonetimi").addComponent<BolumlerYonetimi>();
  b.oyuncu = sef;
  b.kamera = kamera;
  b.mesafe = 20;
  // One unit from the finish is near enough to pull back, so only the level kind or the ended
  // attempt can prevent it. Each is tried while the other would allow it.
  sef->gameObject().setPosition({19, 0, 0});
  b.bolumturu = BolumTurleri::Boss;
  b.oyunBitti = false;
  b.fixedUpdate();
  EXPECT_FALSE(b.bitiskameragerialindi);
  b.bolumturu = BolumTurleri::Normal;
  b.oyunBitti = true;
  b.fixedUpdate();
  EXPECT_FALSE(b.bitiskameragerialindi);
}

}  // namespace
}  // namespace game
