/*
 * Tests how the camera follows the chef, pulls back near the finish and shakes, and how the chef
 * is framed on a phone screen. The Camera fixture places a bare follower and chef by hand, so
 * positions and offsets are known exactly. ShippedCamera instead builds the camera from the scene
 * file with its animations, for what depends on real content. In both, the chef exists before the
 * first frame, in which the follower records its offset to him. Later frames steer towards the
 * chef's position plus that offset.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/anim/animation_library.h"
#include "engine/anim/animation_system.h"
#include "engine/core/world.h"
#include "engine/physics/scene/physics_components.h"
#include "engine/render/scene/render_components.h"
#include "engine/scene/resources.h"
#include "game/common/sef_adi.h"
#include "game/control/bolumler_yonetimi.h"
#include "game/control/kamera_takip.h"
#include "game/player/oyuncu.h"
#include "tests/support/game_types.h"

namespace game {
namespace {

using korvalen::test::gameTypes;

class Camera : public ::testing::Test {
 protected:
  Camera() {
    sef = &world.spawn(std::string(kSefAdi)).addComponent<Oyuncu>();
    engine::GameObject& k = world.spawn("Kamera");
    // The chef stands at the origin, so this position is also the offset that the first frame
    // records.
    k.setPosition({10, 13, -42});
    kamera = &k.addComponent<KameraTakip>();
    world.frame(1.0 / 60);  // starts: the offset to the chef is kept from here on
  }

  engine::World world{gameTypes(), 5};
  Oyuncu* sef = nullptr;
  KameraTakip* kamera = nullptr;
};

// One step of critically damped smoothing with no speed limit, written out.
glm::vec3 smoothStep(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float T, float dt) {
  // With the values used below, T = 0.125 and dt = 1/60, omega is 16 and x is about 0.267.
  const float omega = 2 / T;
  const float x = omega * dt;
  const float k = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const glm::vec3 c = current - target;
  // From rest at x 10 with target 16, c is -6 and s is 16 * -6 / 60 = -1.6. The new position is 16
  // - 7.6 * 0.766 = 10.18 and the new velocity is 25.6 * 0.766 = 19.6.
  const glm::vec3 s = (velocity + omega * c) * dt;
  velocity = (velocity - omega * s) * k;
  return target + (c + s) * k;
}

TEST_F(Camera, FollowsTheChefWithTheSmoothDampStepAndSettlesOnTheOffset) {
  const glm::vec3 offset = kamera->offset;
  EXPECT_EQ(offset, glm::vec3(10, 13, -42));
  sef->gameObject().setPosition({6, 0, 0});
  // The expected path starts at the camera's own position with no velocity and is carried from
  // frame to frame, so an error in either position or velocity shows up in later frames.
  glm::vec3 expected = kamera->gameObject().position(), hiz{0};
  for (int i = 0; i < 5; ++i) {
    world.frame(1.0 / 60);
    // Uses the world's own deltaTime rather than 1/60, so both calculations get the same step.
    expected = smoothStep(expected, glm::vec3(6, 0, 0) + offset, hiz, 0.125f, world.time().deltaTime);
    EXPECT_NEAR(glm::distance(kamera->gameObject().position(), expected), 0, 1e-4) << "frame " << i;
  }
  // Two more seconds are 16 smoothing times, enough for the remaining distance to vanish.
  for (int i = 0; i < 120; ++i) world.frame(1.0 / 60);
  EXPECT_NEAR(glm::distance(kamera->gameObject().position(), glm::vec3(16, 13, -42)), 0, 1e-3);
}

TEST_F(Camera, DoesNotFollowWhileOffOrShaking) {
  kamera->TakipDurumu(false);
  sef->gameObject().setPosition({6, 0, 0});
  world.frame(1.0 / 60);
  EXPECT_EQ(kamera->gameObject().position(), glm::vec3(10, 13, -42));
  // Following is switched back on first, so the shake flag alone has to hold the camera in the
  // second half.
  kamera->TakipDurumu(true);
  kamera->sallaniyor = true;
  world.frame(1.0 / 60);
  EXPECT_EQ(kamera->gameObject().position(), glm::vec3(10, 13, -42));
}

TEST_F(Camera, WithoutAnAnimatorTheCameraNeverShakes) {
  // The fixture gives the camera no animator. A flag set here would stop the follow, as the test
  // above shows.
  kamera->Sallan();
  EXPECT_FALSE(kamera->sallaniyor);
}

TEST_F(Camera, TheFinishPullBackHappensOnceAndIsUndoneForTheNextAttempt) {
  // The steps call fixedUpdate directly and run no frame, so only the offset changes and the
  // camera itself stays put.
  auto& b = world.spawn("BolumlerYonetimi").addComponent<BolumlerYonetimi>();
  b.oyuncu = sef;
  b.kamera = kamera;
  b.oyunBitti = false;
  b.mesafe = 20;
  const glm::vec3 offset = kamera->offset;
  sef->gameObject().setPosition({14, 0, 0});
  b.fixedUpdate();
  EXPECT_FALSE(b.bitiskameragerialindi) << "6 units from the finish";
  // Now 15.5 of 20, or 4.5 units from the finish, which is near enough, while 6 was not. The
  // second call must not subtract the pull-back again.
  sef->gameObject().setPosition({15.5f, 0, 0});
  b.fixedUpdate();
  b.fixedUpdate();
  EXPECT_TRUE(b.bitiskameragerialindi);
  EXPECT_EQ(kamera->offset, offset - glm::vec3(10, 0, 40)) << "pulled back once";
  // Clears the flag as well as restoring the offset. The chef has not moved, so the next step
  // pulls back again.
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
  // One unit from the finish, so distance would allow the pull-back and only the level type or the
  // ended attempt can prevent it. Each is tried with the other one out of the way.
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

// The game scene's own camera, built from the scene file with the shipped animations.
class ShippedCamera : public ::testing::Test {
 protected:
  ShippedCamera() {
    const std::filesystem::path content = std::filesystem::path(KORVALEN_SOURCE_DIR) / "content";
    animations.loadFolder(content / "animations");
    world.provide(&animations);
    animation = std::make_unique<engine::anim::AnimationSystem>(world);
    resources = std::make_unique<engine::Resources>(gameTypes(), content);
    std::ifstream in(content / "scenes" / "Oyun.json");
    std::stringstream text;
    text << in.rdbuf();
    const engine::Template* sablon = nullptr;
    // The last two arguments make bad JSON throw and let the file contain comments.
    const auto scene = nlohmann::json::parse(text.str(), nullptr, true, true);
    for (const auto& o : scene["objects"]) {
      // Under a root of its own, so that names resolve from the scene's top as they do in the scene.
      if (o.value("name", "") == "Main Camera")
        sablon = &resources->addTemplate("Sahne", {{"name", "Sahne"}, {"children", {o}}});
    }
    // Without the template there is nothing to instantiate below, so the fixture stops here.
    if (!sablon) throw std::runtime_error("the game scene has no Main Camera");
    sef = &world.spawn(std::string(kSefAdi)).addComponent<Oyuncu>();
    // The template's root is the added wrapper, so the follower is looked up among its children.
    kamera = resources->instantiate(world, *sablon).getComponentInChildren<KameraTakip>();
    world.frame(1.0 / 60);
  }
  ~ShippedCamera() override {
    // Objects go first, while the animation system still exists, and then the system, while the
    // world still exists. Left to the members' reverse order, the system and the clip library
    // would be gone before the world and its objects.
    world.clear();
    animation.reset();
  }

  engine::World world{gameTypes(), 5};
  engine::anim::AnimationLibrary animations;
  std::unique_ptr<engine::anim::AnimationSystem> animation;
  std::unique_ptr<engine::Resources> resources;
  Oyuncu* sef = nullptr;
  KameraTakip* kamera = nullptr;
};

// The shake moves what the camera shows, leaves the follower's own pose alone, holds the follow
// for 0.4 s and comes back to rest.
TEST_F(ShippedCamera, ShakesTheViewForPointFourSecondsThenFollowsAgain) {
  ASSERT_TRUE(kamera);
  ASSERT_TRUE(kamera->animator) << "the game camera has its shake";
  // The object that carries the view sits under the follower. The shake moves its local pose,
  // which is why the follower can keep its own position and rotation throughout.
  auto* goz = kamera->gameObject().getComponentInChildren<engine::render::CameraView>();
  ASSERT_TRUE(goz);
  const glm::vec3 rest = kamera->gameObject().position();
  const glm::quat aci = kamera->gameObject().rotation();
  // Moving the chef away first means that any follow during the shake would show at once.
  sef->gameObject().setPosition({5, 0, 0});

  kamera->Sallan();
  EXPECT_TRUE(kamera->sallaniyor);
  float enBuyuk = 0;
  for (int i = 0; i < 20; ++i) {  // a third of a second
    world.frame(1.0 / 60);
    // Keeps the largest distance seen, because a shake may pass through its rest pose on any
    // single frame.
    enBuyuk = std::max(enBuyuk, glm::distance(goz->gameObject().position(), rest));
    EXPECT_EQ(kamera->gameObject().position(), rest) << "no follow while shaking, frame " << i;
    EXPECT_EQ(kamera->gameObject().rotation(), aci);
  }
  EXPECT_GT(enBuyuk, 0.2f) << "the view moved";

  // Twenty-six frames in all are about 0.43 s, just past the 0.4 s hold.
  for (int i = 0; i < 6; ++i) world.frame(1.0 / 60);
  EXPECT_FALSE(kamera->sallaniyor);
  EXPECT_NEAR(glm::distance(goz->gameObject().localPosition(), glm::vec3(0)), 0, 1e-4) << "back at rest";
  // A quaternion and its negative are the same rotation, so the absolute value of the dot product
  // with the identity is compared with 1.
  EXPECT_NEAR(std::abs(glm::dot(goz->gameObject().localRotation(), glm::quat(1, 0, 0, 0))), 1, 1e-5);
  world.frame(1.0 / 60);
  EXPECT_GT(kamera->gameObject().position().x, rest.x) << "following the chef again";
}

// Where a point of the world lands on a portrait phone screen seen through the game camera:
// x from the left edge, y from the top, both as shares of the screen.
glm::vec2 ekranda(const engine::GameObject& goz, float fov, glm::vec3 nokta) {
  const float aspect = 9.0f / 16.0f;
  // Brings the point into camera space, where x is right, y is up and z is the depth ahead. The
  // formula holds only for points in front of the camera, with z above 0.
  const glm::vec3 v = glm::inverse(goz.rotation()) * (nokta - goz.position());
  // Half the view height at depth 1, from a vertical field of view in degrees. At 90 degrees it is
  // 1, so a point 10 deep and 5 up lands at 0.5 - 5/10/2 = 0.25 from the top. The width is scaled
  // by the aspect.
  const float t = std::tan(glm::radians(fov) / 2);
  return {0.5f + v.x / (v.z * t * aspect) / 2, 0.5f - v.y / (v.z * t) / 2};
}

// The chef as a phone player sees him: a fifth of the screen tall at the start, left of centre
// with the course ahead of him, standing in the lower half; still large and on screen when the
// camera pulls back for the finish and for a chasing zombie.
TEST_F(ShippedCamera, FramesTheChefLargeAndLeftOfCentreOnAPhoneScreen) {
  ASSERT_TRUE(kamera);
  const std::filesystem::path content = std::filesystem::path(KORVALEN_SOURCE_DIR) / "content";
  std::ifstream in(content / "scenes" / "Oyun.json");
  const auto scene = nlohmann::json::parse(in, nullptr, true, true);
  // Start position and pull-backs are read from the scene's own settings, so the check follows the
  // content when it is tuned.
  nlohmann::json ayar;
  for (const auto& o : scene["objects"]) {
    if (o.value("name", "") == "BolumlerYonetimi") ayar = o["components"][0];
  }
  ASSERT_TRUE(ayar.is_object());
  const auto vec = [&](const char* alan) {
    const auto& a = ayar.at(alan);
    return glm::vec3(a[0].get<float>(), a[1].get<float>(), a[2].get<float>());
  };
  std::ifstream sefIn(content / "prefabs" / "Sef1.json");
  const auto sef1 = nlohmann::json::parse(sefIn, nullptr, true, true);
  // The height of the collider box stands for the chef's height. It stays 0 if the prefab has no
  // such box, and the assertion below then stops the test.
  float boy = 0;
  for (const auto& c : sef1["components"]) {
    if (c["type"] == "BoxCollider") boy = c["size"][1].get<float>();
  }
  ASSERT_GT(boy, 0);

  auto* goz = kamera->gameObject().getComponentInChildren<engine::render::CameraView>();
  ASSERT_TRUE(goz);
  const glm::vec3 sefPoz = vec("oyuncuIlkPoz");
  const glm::vec3 baslangic = kamera->gameObject().position();
  struct Durum {
    const char* ad;
    // Subtracted from the camera position, in the same sense as a pull-back is subtracted from the
    // follow offset.
    glm::vec3 geri;
    // The least share of the screen height the chef may fill. It shrinks as the camera moves
    // further away.
    float enAzBoy;
  };
  const Durum durumlar[] = {{"start", glm::vec3(0), 0.17f},
                            {"finish pull-back", vec("bitisKameraGeri"), 0.12f},
                            {"zombie pull-back", vec("zombiKameraGeri"), 0.12f},
                            {"both pull-backs", vec("bitisKameraGeri") + vec("zombiKameraGeri"), 0.1f}};
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    // Places the camera directly and runs no frame, so the follow cannot move it before the
    // measurement.
    kamera->gameObject().setPosition(baslangic - d.geri);
    // The start position is taken as the chef's middle, so head and feet lie half his height above
    // and below it.
    const glm::vec2 bas = ekranda(goz->gameObject(), goz->fieldOfView, sefPoz + glm::vec3(0, boy / 2, 0));
    const glm::vec2 ayak = ekranda(goz->gameObject(), goz->fieldOfView, sefPoz - glm::vec3(0, boy / 2, 0));
    EXPECT_GE(ayak.y - bas.y, d.enAzBoy) << "the chef's share of the screen height";
    EXPECT_LE(ayak.y - bas.y, 0.25f);
    EXPECT_GT(ayak.x, 0.15f) << "on screen, with room behind him";
    EXPECT_LT(ayak.x, 0.6f) << "the course ahead of him in view";
    EXPECT_GT(ayak.y, 0.5f) << "standing in the lower half";
    EXPECT_LT(ayak.y, 0.85f) << "above the banner";
  }
  // The loop ends with both pull-backs applied, so the camera returns to the start for the two
  // tighter limits.
  kamera->gameObject().setPosition(baslangic);
  const glm::vec2 bas = ekranda(goz->gameObject(), goz->fieldOfView, sefPoz + glm::vec3(0, boy / 2, 0));
  const glm::vec2 ayak = ekranda(goz->gameObject(), goz->fieldOfView, sefPoz - glm::vec3(0, boy / 2, 0));
  EXPECT_LT(ayak.x, 0.45f) << "left of centre at the start";
  EXPECT_NEAR(ayak.y - bas.y, 0.2f, 0.03f) << "a fifth of the screen";
}

}  // namespace
}  // namespace game
