#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/physics/scene/physics_components.h"
#include "engine/physics/scene/physics_system.h"
#include "game/player/bicak.h"
#include "game/world/ekstra_puan.h"
#include "game/world/emoji.h"
#include "game/world/kup.h"
#include "tests/game/world/shipped_world.h"

// Every box and figure the game ships can be emptied by play: a knife blade swept through it in
// the course's plane, with the chef's own cut rule, cuts every cube, and the emoji and score of
// the last cut come up over the thing that was cut.

namespace game::test {
namespace {

namespace fs = std::filesystem;
using engine::physics::BoxCollider;
using engine::physics::Rigidbody;

const fs::path kContent = fs::path(KORVALEN_SOURCE_DIR) / "content";

nlohmann::json readJson(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str(), nullptr, true, true);
}

// The thinnest blade collider among the shipped knives: the cutting part a chef may be given.
glm::vec3 thinnestBlade() {
  glm::vec3 blade{1e9f};
  auto walk = [&](const nlohmann::json& node, auto& self) -> void {
    bool cuts = false;
    nlohmann::json box;
    for (const auto& c : node.value("components", nlohmann::json::array())) {
      cuts = cuts || c["type"] == "BicakParca";
      if (c["type"] == "BoxCollider") box = c;
    }
    if (cuts && box.contains("size")) {
      const auto& s = box["size"];
      blade.x = std::min(blade.x, s[0].get<float>());
      blade.z = std::min(blade.z, s[2].get<float>());
    }
    for (const auto& child : node.value("children", nlohmann::json::array())) self(child, self);
  };
  for (const auto& e : fs::directory_iterator(kContent / "prefabs")) {
    if (e.path().stem().string().starts_with("Bicak")) walk(readJson(e.path()), walk);
  }
  return blade;
}

const char* const kTemplates[] = {"Kutu", "KutuHediye", "KutuKule", "HareketliKutu", "YatayHareketliKutu", "Hatun"};

// A shipped world with physics; the template stands on a course container at the origin, as
// levels place it, away from the origin itself.
class Reach : public ShippedWorld, public ::testing::WithParamInterface<const char*> {
 protected:
  Reach() {
    physics = std::make_unique<engine::physics::PhysicsSystem>(*world);
    yonetim->normalEmojiPrefab = {resources->findTemplate("world/NormalEmoji")};
    yonetim->ekstraPuanPrefab = {resources->findTemplate("world/EkstraPuan")};
    course = &world->createObject("Platformlar");
  }
  ~Reach() override {
    world->clear();
    physics.reset();
  }

  engine::GameObject& place(const std::string& name, glm::vec3 at) {
    engine::GameObject& o =
        resources->instantiate(*world, *resources->findTemplate("world/" + name), course, at, glm::quat(1, 0, 0, 0));
    frames(1);
    return o;
  }

  // Sweeps a blade as tall as a grown knife with its rider along +X through [fromX, toX], in
  // the plane z = 0, a little per physics step so that the thin blade passes no cube by.
  void sweep(float fromX, float toX, float groundY) {
    const glm::vec3 blade = thinnestBlade();
    ASSERT_LT(blade.z, 10.0f) << "no knife blade found";
    engine::GameObject& b = world->createObject("Bicak");
    b.setPosition({fromX, groundY + 7, 0});
    auto& rb = b.addComponent<Rigidbody>();
    rb.isKinematic = true;
    rb.useGravity = false;
    b.addComponent<BoxCollider>().size = {blade.x, 14, blade.z};
    b.addComponent<BicakParca>();
    world->initialise(b);
    for (float x = fromX; x <= toX; x += 0.05f) {
      b.setPosition({x, groundY + 7, 0});
      world->frame(0.02);
    }
  }

  std::unique_ptr<engine::physics::PhysicsSystem> physics;
  engine::GameObject* course = nullptr;
};

TEST_P(Reach, ABladeInTheChefsPlaneCutsEveryCubeAndTheScoreComesUpOverIt) {
  const glm::vec3 at{60, -3, 0};
  engine::GameObject& o = place(GetParam(), at);
  std::vector<Kup*> kupler;
  o.getComponentsInChildren(kupler);
  ASSERT_FALSE(kupler.empty());
  // Where the cubes stand, and their groups.
  glm::vec3 lo{1e9f}, hi{-1e9f};
  std::set<engine::GameObject*> groups;
  for (Kup* k : kupler) {
    lo = glm::min(lo, k->gameObject().position());
    hi = glm::max(hi, k->gameObject().position());
    groups.insert(k->ebeveyn.get());
  }
  ASSERT_EQ(groups.size(), 1u) << "one group per box or figure";
  engine::GameObject* group = *groups.begin();
  EXPECT_NE(group->parent(), course) << "the group's parent is where the score comes up";

  sweep(lo.x - 2, hi.x + 2, at.y);

  for (Kup* k : kupler)
    EXPECT_TRUE(k->temasYapildi) << k->gameObject().name() << " at z " << k->gameObject().position().z;
  EXPECT_EQ(group->childCount(), 0u);

  // One emoji and one "+10", over the spot where the group stood: near enough to be seen with it.
  ASSERT_TRUE(yonetim->eklenecekler);
  std::vector<NormalEmoji*> emojiler;
  yonetim->eklenecekler->getComponentsInChildren(emojiler);
  ASSERT_EQ(emojiler.size(), 1u);
  const auto puanlar = world->findObjectsOfType<EkstraPuan>();
  ASSERT_EQ(puanlar.size(), 1u);
  const glm::vec3 middle = (lo + hi) / 2.0f;
  const glm::vec3 emojiAt = emojiler[0]->gameObject().position() - glm::vec3(15, 10, -8);
  const glm::vec3 puanAt = puanlar[0]->gameObject().position() - yonetim->puanYaziKaymasi;
  EXPECT_LT(glm::distance(emojiAt, middle), 4) << "emoji over " << emojiAt.x << ", " << emojiAt.y;
  // The score rises as it lives: along the course and across it, it stays over the group.
  EXPECT_LT(std::abs(puanAt.x - middle.x), 4) << "score over " << puanAt.x;
  EXPECT_LT(std::abs(puanAt.z - middle.z), 4) << "score over " << puanAt.z;
  EXPECT_GE(puanAt.y, middle.y - 4);
  if (std::string(GetParam()) == "Hatun") {
    size_t screams = 0;
    for (const auto& e : events("sound")) screams += e["clip"].get<std::string>().starts_with("hatun_ciglik") ? 1 : 0;
    EXPECT_EQ(screams, 1u) << "she screams, once";
  }
}

// The table holds every template with cubes that score when their group is emptied.
TEST_F(ShippedWorld, EveryShippedBoxAndFigureIsInTheReachTable) {
  std::set<std::string> found;
  for (const auto& e : fs::directory_iterator(kContent / "prefabs" / "world")) {
    const std::string name = e.path().stem().string();
    std::vector<Kup*> kupler;
    resources->instantiate(*world, *resources->findTemplate("world/" + name)).getComponentsInChildren(kupler);
    for (Kup* k : kupler) {
      if (k->gameObject().compareTag("Kutu") || k->gameObject().compareTag("Hatun")) found.insert(name);
    }
  }
  EXPECT_EQ(found, std::set<std::string>(std::begin(kTemplates), std::end(kTemplates)));
}

INSTANTIATE_TEST_SUITE_P(Shipped, Reach, ::testing::ValuesIn(kTemplates),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace game::test
