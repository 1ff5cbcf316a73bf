#include <algorithm>
#include <memory>
#include <string>

#include "engine/physics/scene/physics_components.h"
#include "engine/physics/scene/physics_system.h"
#include "engine/render/scene/render_scene.h"
#include "game/player/oyuncu.h"
#include "game/world/olum.h"
#include "game/world/zombi.h"
#include "tests/game/world/shipped_world.h"

// The shipped zombies in a world with physics, on a floor whose top is at y 0.

namespace game::test {
namespace {

using engine::physics::BoxCollider;
using engine::physics::Rigidbody;

class ZombiFizik : public ShippedWorld, public ::testing::WithParamInterface<const char*> {
 protected:
  ZombiFizik() {
    physics = std::make_unique<engine::physics::PhysicsSystem>(*world);
    store->setString("Takla", "Gösterildi");
    engine::GameObject& zemin = kutu("Zemin", {0, -1, 0}, {400, 2, 6});
    zemin.setTag("Zemin");
    world->initialise(zemin);
  }
  ~ZombiFizik() override {
    world->clear();
    physics.reset();
  }

  engine::GameObject& kutu(const std::string& ad, glm::vec3 yer, glm::vec3 boyut) {
    engine::GameObject& o = world->createObject(ad);
    o.setPosition(yer);
    auto& rb = o.addComponent<Rigidbody>();
    rb.isKinematic = true;
    rb.useGravity = false;
    o.addComponent<BoxCollider>().size = boyut;
    return o;
  }

  // Frozen, cut awake and passed, as in its ice; then walking on the floor for a second.
  Zombi& yuruyen() {
    engine::GameObject& o = resources->instantiate(*world, *resources->findTemplate(std::string("world/") + GetParam()),
                                                   nullptr, {0, 0.4f, 0}, glm::quat(1, 0, 0, 0));
    Zombi& z = *o.getComponent<Zombi>();
    z.ZombiMinumumBuyuklugundeGelsin();
    z.ZombiCanlansin();
    sef->gameObject().setPosition({11, 0, 0});
    frames(1);
    EXPECT_TRUE(z.zombiYurusun);
    yakin(z, 60);
    return z;
  }
  // Frames with the chef kept three units ahead: the zombie walks at its slowest.
  void yakin(Zombi& z, int kare) {
    for (int i = 0; i < kare; ++i) {
      sef->gameObject().setPosition({z.gameObject().position().x + 3, 0, 0});
      frames(1);
    }
  }
  static float enAlt(const Zombi& z) {
    glm::vec3 mn, mx;
    engine::render::RenderScene::bounds(z.gameObject(), mn, mx);
    return mn.y;
  }

  std::unique_ptr<engine::physics::PhysicsSystem> physics;
};

// Rising spikes once launched a zombie walking over them high into the sky: a kinematic death
// zone shoves any body it moves into. Traps are not for zombies; the two pass through each other.
TEST_P(ZombiFizik, ARisingDeathZoneNeitherShovesNorFlingsAWalkingZombie) {
  Zombi& z = yuruyen();
  const float x0 = z.gameObject().position().x;
  engine::GameObject& alan = kutu("Olum", {x0 + 2, -1.2f, 0}, {4.6f, 1.6f, 3.6f});
  alan.addComponent<Olum>();
  world->initialise(alan);
  float enYuksek = 0;
  for (int i = 0; i < 90; ++i) {
    // Up through the floor in a fifth of a second, as the spikes strike, then down again.
    const float y = i < 10 ? -1.2f + 0.2f * static_cast<float>(i) : (i < 45 ? 0.8f : -1.2f);
    alan.setPosition({x0 + 2, y, 0});
    yakin(z, 1);
    enYuksek = std::max(enYuksek, z.gameObject().position().y);
  }
  EXPECT_LT(enYuksek, 0.3f);
  EXPECT_LT(std::abs(z.rb->velocity().y), 1.0f);
  EXPECT_GT(z.gameObject().position().x, x0 + 4) << "it walked on through the zone";
}

// A knife must still touch a zombie, since a flip kills it by contact; but a knife growing up inside
// a zombie that reached the chef, or the pieces of a broken knife bursting out of one, once threw it
// far up and back.
TEST_P(ZombiFizik, AKnifeTouchesAWalkingZombieButNeverThrowsIt) {
  ASSERT_TRUE(physics->physics().layersCollide(kBicakKatmani, kZombiKatmani));
  for (const bool parca : {false, true}) {
    SCOPED_TRACE(parca ? "a broken knife's piece" : "a growing knife");
    Zombi& z = yuruyen();
    const glm::vec3 p0 = z.gameObject().position();
    engine::GameObject& bicak = kutu("Bicak", p0 + glm::vec3(0, 0.5f, 0), {0.4f, 1, 0.4f});
    bicak.setLayer(kBicakKatmani);
    if (parca) bicak.getComponent<Rigidbody>()->isKinematic = false;
    world->initialise(bicak);
    if (parca) bicak.getComponent<Rigidbody>()->setVelocity({-20, 20, 0});
    float enYuksek = 0, enGeri = 0;
    for (int i = 0; i < 60; ++i) {
      if (!parca && i < 10) bicak.setPosition(p0 + glm::vec3(0, 0.5f + 0.1f * static_cast<float>(i), 0));
      yakin(z, 1);
      enYuksek = std::max(enYuksek, z.gameObject().position().y);
      enGeri = std::max(enGeri, p0.x - z.gameObject().position().x);
    }
    // Lifted off the knife's top at most, never thrown (it went 6.4 up and 2.6 back).
    EXPECT_LT(enYuksek, p0.y + 3);
    EXPECT_LT(enGeri, 1.0f);
    world->destroy(bicak);
    world->destroy(z.gameObject());
    frames(1);
  }
}

// Dying turns the model about its feet; it must come to lie on the ground, not half inside it.
TEST_P(ZombiFizik, ADeadZombieLiesOnTheGroundNotInIt) {
  for (const bool bicakla : {false, true}) {
    SCOPED_TRACE(bicakla ? "by the knife" : "in place");
    Zombi& z = yuruyen();
    EXPECT_GT(enAlt(z), -0.15f) << "walking, its feet stay on the floor";
    const float y = z.gameObject().position().y;
    if (bicakla) {
      z.ZombiBicakIleOlsun();
    } else {
      z.ZombiOlsun();
    }
    frames(60);
    EXPECT_GT(enAlt(z), y - 0.1f);
    EXPECT_LT(enAlt(z), y + 0.5f) << "lying on it, not floating over it";
    world->destroy(z.gameObject());
    frames(1);
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ZombiFizik, ::testing::Values("Zombi1", "Zombi2"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace game::test
