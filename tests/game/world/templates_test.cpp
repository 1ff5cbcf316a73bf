/*
 * Builds the shipped world templates from their JSON files and checks that they are wired as the
 * game code expects. The fixture loads the animations and each template in the world folder, and
 * tests instantiate them by name. The tests then cut cubes, shatter ice, show and hide traps, or
 * read the death zones, so a change to a template's tags, cube counts or component links shows up
 * here.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/anim/anim_types.h"
#include "engine/anim/animation_library.h"
#include "engine/anim/animation_system.h"
#include "engine/audio/scene/audio_source_component.h"
#include "engine/physics/scene/physics_components.h"
#include "engine/scene/resources.h"
#include "engine/types/engine_types.h"
#include "game/world/buz_kup.h"
#include "game/world/kup.h"
#include "game/world/olum.h"
#include "game/world/ses_dongusu.h"
#include "tests/game/world/world_fixture.h"

namespace game::test {
namespace {

namespace fs = std::filesystem;

// The world-object templates over a bare world with animation, no physics and no camera.
class WorldTemplates : public WorldFixture {
 protected:
  WorldTemplates() {
    const fs::path content = fs::path(KORVALEN_SOURCE_DIR) / "content";
    // This world takes the place of the one the base fixture made, so the store and the trace have
    // to be provided again. It must come before the animation system, which is built on it.
    world = std::make_unique<engine::World>(worldTypes(), 5);
    world->provide<engine::Store>(store.get());
    world->provide<engine::harness::Trace>(&trace);
    animations.loadFolder(content / "animations");
    world->provide(&animations);
    animation = std::make_unique<engine::anim::AnimationSystem>(*world);
    // Only this folder's templates: the rest of the content may be mid-change.
    resources = std::make_unique<engine::Resources>(worldTypes(), content);
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(content / "prefabs" / "world")) files.push_back(e.path());
    // Directory order is unspecified; sorting keeps the order of templates, and so of building
    // them, the same on each run.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
      std::ifstream in(f);
      std::stringstream text;
      text << in.rdbuf();
      resources->addTemplate("world/" + f.stem().string(), nlohmann::json::parse(text.str(), nullptr, true, true));
      names.push_back("world/" + f.stem().string());
    }
    world->provide<engine::Resources>(resources.get());
  }
  ~WorldTemplates() override {
    // The base class holds the world, which outlives this class's members. Its objects are cleared
    // here, while the animation system, the library and the resources still exist.
    world->clear();
    animation.reset();
  }
  engine::GameObject& make(const std::string& name) {
    const engine::Template* t = resources->findTemplate(name);
    // A missing template throws, which fails the test with the name instead of dereferencing null.
    if (!t) throw std::runtime_error("no template " + name);
    return resources->instantiate(*world, *t);
  }

  engine::anim::AnimationLibrary animations;
  std::unique_ptr<engine::anim::AnimationSystem> animation;
  std::unique_ptr<engine::Resources> resources;
  std::vector<std::string> names;
};

TEST_F(WorldTemplates, EveryTemplateBuildsAndRuns) {
  // Keeps the loop below from passing on an empty or half-filled folder.
  ASSERT_GE(names.size(), 20u);
  for (const auto& n : names) {
    SCOPED_TRACE(n);
    EXPECT_NO_THROW(make(n));
  }
  // All the templates are still in the world, so they run side by side for these frames.
  EXPECT_NO_THROW(frames(30));
}

TEST_F(WorldTemplates, ABoxCutToItsLastCubeEmptiesItsGroup) {
  engine::GameObject& kutu = make("world/Kutu");
  std::vector<Kup*> kupler;
  kutu.getComponentsInChildren(kupler);
  ASSERT_EQ(kupler.size(), 18u);
  for (Kup* k : kupler) EXPECT_TRUE(k->gameObject().compareTag("Kutu"));
  // Cuts 17 of the 18. The cubes were collected beforehand because each cut takes one out of the
  // group; the last cube must report the group as not yet empty.
  for (size_t i = 0; i + 1 < kupler.size(); ++i) kupler[i]->YokEt();
  EXPECT_FALSE(kupler.back()->CocukKontrol());
  kupler.back()->YokEt();
  EXPECT_TRUE(kupler.back()->CocukKontrol());
}

TEST_F(WorldTemplates, AnIceBlockHasOneMiddleCubeAndItsIndicatorGoesAtTheFirstShatter) {
  // This loop only inspects and shatters nothing, so the block built after it is the first to
  // shatter in this test.
  for (const char* n : {"world/BuzKup", "world/BuzKupGostergeli"}) {
    SCOPED_TRACE(n);
    auto* buz = make(n).getComponent<BuzKup>();
    ASSERT_TRUE(buz && buz->kupler);
    // The group and its cubes carry different tags, "BuzKüp" on the holder and "Buz" on each cube.
    EXPECT_TRUE(buz->kupler->compareTag("BuzKüp"));
    EXPECT_EQ(buz->kupler->childCount(), 27u);
    int orta = 0;
    for (auto* c : buz->kupler->children()) {
      EXPECT_TRUE(c->compareTag("Buz"));
      orta += c->getComponent<Kup>()->ortaNokta ? 1 : 0;
    }
    EXPECT_EQ(orta, 1);
  }
  auto* gostergeli = make("world/BuzKupGostergeli").getComponent<BuzKup>();
  ASSERT_TRUE(gostergeli->gosterge);
  gostergeli->Patlat();
  EXPECT_FALSE(gostergeli->gosterge->activeSelf());
}

TEST_F(WorldTemplates, TrapsCycleTheirClipsFromTheirOwnAnimationOnlyWhileSeen) {
  for (const char* n : {"world/Dikenler", "world/Giyotin", "world/Press", "world/Asansor"}) {
    SCOPED_TRACE(n);
    engine::GameObject& tuzak = make(n);
    auto* ses = tuzak.getComponent<SesDongusu>();
    ASSERT_TRUE(ses);
    EXPECT_GE(ses->sesler.size(), 2u);
    EXPECT_TRUE(ses->sesKaynak);
    frames(300);  // unseen: the animation stands
    // The default of -1 tells a stored 0 from no entry at all: the index has been written, and no
    // impact has changed it.
    EXPECT_EQ(store->getInt(tuzak.name(), -1), 0);
    tuzak.sendVisible(true);
    bool caldi = false;  // the first impact never plays clip 0
    // Allows up to 300 frames for the animation to reach an impact, and stops at the first one.
    for (int i = 0; i < 300 && !caldi; ++i) {
      frames(1);
      caldi = store->getInt(tuzak.name(), 0) != 0;
    }
    EXPECT_TRUE(caldi);
    tuzak.sendVisible(false);
  }
}

TEST_F(WorldTemplates, OnlyTheMaceZoneIsAMaceZone) {
  for (const char* n : {"world/Dikenler", "world/Giyotin", "world/Press", "world/Gurz", "world/DonenCark"}) {
    SCOPED_TRACE(n);
    std::vector<Olum*> alanlar;
    make(n).getComponentsInChildren(alanlar, true);
    ASSERT_FALSE(alanlar.empty());
    // The std::string makes this a comparison of text; two char pointers would be compared by
    // address.
    for (Olum* o : alanlar) EXPECT_EQ(o->gurz, std::string(n) == "world/Gurz");
  }
}

}  // namespace
}  // namespace game::test
