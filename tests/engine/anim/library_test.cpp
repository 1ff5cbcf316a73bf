/*
 * Runs AnimationLibrary together with Animator components in a world whose frames are stepped by
 * hand. The library is provided to the world first; an animator's "controller" field then takes a
 * shared controller's name or the data in place. Results are read back from transforms, colours,
 * the current state and a log of called methods. The folder tests need no world: they write files,
 * load them and look at the clips or at the text of the error.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <glm/gtc/quaternion.hpp>

#include "anim_test_support.h"
#include "engine/anim/animation_library.h"
#include "engine/core/euler.h"
#include "tests/support/temp_folder.h"

namespace engine::anim::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kFixtures = fs::path(KORVALEN_SOURCE_DIR) / "tests/engine/anim/fixtures";

// Folds angles above 180 to negative ones, so that opposite swings compare as opposites: 335
// becomes −25, while 25 stays.
float turnZ(const GameObject& o) {
  const float z = eulerFromQuat(o.localRotation()).z;
  return z > 180 ? z - 360 : z;
}

class LibraryTest : public WorldFixture {
 protected:
  // Runs before each test body, because setting a controller by name needs the library to be in
  // the world already.
  void SetUp() override { world.provide<AnimationLibrary>(&library); }

  // Takes a name or a whole controller, since a string converts to json too. Give the object its
  // components before calling this: setting the field already checks that the methods called by
  // the clips' events exist on it.
  Animator& animatorFrom(GameObject& o, const json& controller) {
    auto& a = o.addComponent<Animator>();
    TreeFields fields(world, o);
    setField(a, "controller", controller, fields);
    return a;
  }

  // A box character: behaviour and animator on the root, the parts under a pivot.
  GameObject& character(const std::string& name) {
    GameObject& root = world.spawn(name);
    // Characters share one log, so clear it before checking what a single action called.
    root.addComponent<Listener>().log = &log;
    GameObject& model = world.spawn("Model", &root);
    // The part names are part of the contract with the clips, which address them by path from the
    // root, as in "Model/SolBacak".
    for (const char* part : {"Govde", "Bas", "SolKol", "SagKol", "SolBacak", "SagBacak"}) world.spawn(part, &model);
    return root;
  }

  AnimationLibrary library;
  std::vector<std::string> log;
};

TEST_F(LibraryTest, ReadyClipsBindAndPlay) {
  library.loadFolder(kFixtures);
  EXPECT_GE(library.clipCount(), 20u);

  // Every ready controller binds to the object it is made for.
  GameObject& panel = world.spawn("Panel");
  panel.addComponent<Swatch>();
  GameObject& chest = world.spawn("Sandik");
  world.spawn("Kapak", &chest);
  GameObject& ball = world.spawn("Top");
  ball.addComponent<Swatch>();
  GameObject& boss = character("Canavar");
  GameObject& zombie = character("Zombi");
  const std::pair<const char*, GameObject*> uses[] = {
      {"Panel", &panel},     {"PanelBayrak", &panel}, {"BuyuKucul", &panel}, {"Tuvesli", &panel},
      {"HareketEt", &panel}, {"Sallan", &panel},      {"Para", &ball},       {"Cukur", &ball},
      {"Sandik", &chest},    {"Zombi", &zombie},      {"Boss", &boss}};
  for (const auto& [name, object] : uses) {
    // An ASSERT, so that a missing controller stops the test before a null one is handed to an
    // animator.
    ASSERT_NE(library.controller(name), nullptr) << name;
    EXPECT_NO_THROW(object->addComponent<Animator>().setController(library.controller(name))) << name;
  }
  // The panel has collected six animators by now. They are removed so that the ones created below
  // are alone in driving its scale and colour.
  for (const auto& [name, object] : uses) {
    std::vector<Animator*> animators;
    object->getComponents(animators);
    for (Animator* a : animators) world.destroy(*a);
  }
  world.frame(0.02);

  // Pop-in: grows past its size, settles at 1, fades in; then away.
  auto& pop = animatorFrom(panel, "Panel");
  auto& colour = *panel.getComponent<Swatch>();
  run(0.1);
  EXPECT_EQ(panel.localScale().x, 0) << "hidden until shown";
  pop.setTrigger("Görün");
  float peak = 0;
  // 25 frames of 0.02 make half a second. The peak is gathered frame by frame because the
  // overshoot is over by the time the scale is checked for having settled at 1.
  for (int i = 0; i < 25; ++i) {
    world.frame(0.02);
    peak = std::max(peak, panel.localScale().x);
  }
  EXPECT_GT(peak, 1.08f);
  EXPECT_NEAR(panel.localScale().x, 1, 1e-4f);
  EXPECT_NEAR(colour.rgba.a, 1, 1e-4f);
  // No trigger was set for this: the pop-in state moves on to Bekle by itself.
  EXPECT_EQ(pop.currentState(), "Bekle");
  pop.setTrigger("Kaybol");
  run(0.5);
  EXPECT_NEAR(panel.localScale().x, 0, 1e-4f);
  EXPECT_NEAR(colour.rgba.a, 0, 1e-4f);

  // Walking: the legs swing against each other; an attack breaks the floor, ends, walks on.
  auto& walker = animatorFrom(boss, "Boss");
  GameObject& left = *boss.findChild("Model/SolBacak");
  GameObject& right = *boss.findChild("Model/SagBacak");
  walker.setTrigger("Yürü");
  float widest = 0;
  for (int i = 0; i < 60; ++i) {
    world.frame(0.02);
    // Compared in every frame, not just at the extremes, so a phase shift between the legs would
    // show.
    EXPECT_NEAR(turnZ(left), -turnZ(right), 1e-3f);
    widest = std::max(widest, std::abs(turnZ(left)));
  }
  // The half degree of tolerance allows for frames that step over the exact moment of the widest
  // swing.
  EXPECT_NEAR(widest, 25, 0.5f);
  log.clear();
  walker.setTrigger("Atak");
  // Long enough for the whole attack: both of its events must have fired, in order, and the walk
  // must be back without a new trigger.
  run(1.1);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_TRUE(log[0].starts_with("BlokKir@")) << log[0];
  EXPECT_TRUE(log[1].starts_with("AtakBitti@")) << log[1];
  EXPECT_EQ(walker.currentState(), "Yuru");
}

// Compares addresses, not contents: fifty animators by name must share the library's controller,
// and fifty with equal data in place must share one other.
TEST_F(LibraryTest, SharedControllersAreHeldOnce) {
  library.add(json::parse(R"({
    "clips": {"ParaDon": {"loop": true, "tracks": [{"property": "rotation", "keys": [[0, 0, 0, 0], [1, 0, 360, 0]]}]}},
    "controllers": {"Para": {"states": [{"name": "Don", "clip": "ParaDon"}]}}
  })"),
              "test");
  const json inPlace = json::parse(R"({"states": [{"name": "Don", "clip": "ParaDon", "speed": 2}]})");
  std::vector<Animator*> coins, copies;
  for (int i = 0; i < 50; ++i) {
    coins.push_back(&animatorFrom(world.spawn("Para"), "Para"));
    copies.push_back(&animatorFrom(world.spawn("Kopya"), inPlace));
  }
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(coins[i]->controller(), library.controller("Para").get());
    EXPECT_EQ(copies[i]->controller(), copies[0]->controller()) << "equal data in place is read once";
  }
  // A controller written in place refers to the library's clip itself and holds no copy of it.
  EXPECT_EQ(copies[0]->controller()->clips()[0].get(), library.clip("ParaDon").get());
  // Differs from the data above in the speed alone, which is enough to need a controller of its
  // own.
  const json other = json::parse(R"({"states": [{"name": "Don", "clip": "ParaDon", "speed": 3}]})");
  EXPECT_NE(animatorFrom(world.spawn("Baska"), other).controller(), copies[0]->controller());
  // 50 by name, 50 in place and the one with the other speed.
  EXPECT_EQ(animation.playing(), 101u);
}

TEST_F(LibraryTest, FieldsConfigureTheAnimator) {
  GameObject& o = world.spawn("Panel");
  auto& a = o.addComponent<Animator>();
  TreeFields fields(world, o);
  setField(a, "controller", json::parse(R"({"states": [{"name": "Kay", "clip": {"tracks": [
      {"property": "position", "keys": [[0, 0, 0, 0], [1, 10, 0, 0]]}]}}]})"),
           fields);
  setField(a, "speed", 2, fields);
  setField(a, "unscaledTime", true, fields);
  setField(a, "keepStateOnDisable", true, fields);
  EXPECT_EQ(a.speed(), 2);
  EXPECT_TRUE(a.keepStateOnDisable());
  // Stops scaled time, so any movement below proves that unscaledTime took effect.
  world.setTimeScale(0);
  run(0.2);
  // 0.2 s at speed 2 is 0.4 s into a track that goes from 0 to 10 in one second, so x is 4.
  EXPECT_NEAR(o.localPosition().x, 4, 1e-3f) << "twice as fast, in real time";
  // Null is a valid value for the field and takes the controller away.
  setField(a, "controller", nullptr, fields);
  EXPECT_EQ(a.controller(), nullptr);
}

struct FieldFault {
  const char* data;
  const char* message;
};

std::ostream& operator<<(std::ostream& os, const FieldFault& c) { return os << c.data; }

// LibraryTest already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class BadControllerFields : public LibraryTest, public ::testing::WithParamInterface<FieldFault> {};

TEST_P(BadControllerFields, NameTheFault) {
  library.add(
      json::parse(R"({"controllers": {"Ses": {"states": [{"name": "A", "clip": {"events": [[0.1, "SesCal"]]}}]}}})"),
      "test");
  // Spawned without a Listener on purpose, so the method 'SesCal' is found on none of its
  // components.
  GameObject& o = world.spawn("Giyotin");
  auto& a = o.addComponent<Animator>();
  TreeFields fields(world, o);
  // Catches any std::exception, so these rows fix the message but not the type of the error.
  try {
    setField(a, "controller", json::parse(GetParam().data), fields);
    FAIL() << "accepted " << GetParam().data;
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

// The rows fail at different stages: an unknown name, a value that is neither name nor data, a
// controller that is found but does not fit the object, and data in place that names an unknown
// clip.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadControllerFields,
    ::testing::Values(FieldFault{R"("Yok")", "no animation controller named 'Yok'"},
                      FieldFault{R"(3)", "expected a controller's name"},
                      FieldFault{R"("Ses")", "calls 'SesCal', which no component of 'Giyotin' has"},
                      FieldFault{R"({"states": [{"name": "A", "clip": "Yok"}]})", "no clip named 'Yok'"}));

class LibraryFolders : public ::testing::Test {
 protected:
  void write(const std::string& name, const std::string& text) { folder.write(name, text); }
  // Loads into a new library on each call, so nothing from an earlier attempt can clash with the
  // next. "loaded" contains none of the texts searched for, so a load that succeeds fails the test
  // and shows up in its output.
  std::string failure() {
    try {
      AnimationLibrary().loadFolder(dir);
    } catch (const AnimationError& e) {
      return e.what();
    }
    return "loaded";
  }
  korvalen::test::TempFolder folder;
  // Initialised from folder, so it has to be declared after it.
  const fs::path dir = folder.path();
};

TEST_F(LibraryFolders, ControllersMayUseClipsOfAnyFile) {
  // The user of the clip comes first by file name and its definition second, so clips of all files
  // must be known before controllers are resolved.
  write("a.json", R"({"controllers": {"Panel": {"states": [{"name": "Gorun", "clip": "Gorun"}]}}})");
  write("b.json", R"({"clips": {"Gorun": {"tracks": [{"property": "scale", "keys": [[0, 0], [0.3, 1]]}]}}})");
  AnimationLibrary library;
  library.loadFolder(dir);
  EXPECT_EQ(library.controller("Panel")->clips()[0].get(), library.clip("Gorun").get());
}

TEST_F(LibraryFolders, AFaultNamesItsFile) {
  write("bozuk.json", R"({"clips": {)");
  EXPECT_NE(failure().find("bozuk.json: not valid JSON"), std::string::npos) << failure();
  // Each faulty file is removed before the next is written, so that one fault at a time can be
  // reported.
  fs::remove(dir / "bozuk.json");
  write("eksik.json", R"({"controllers": {"Panel": {"states": [{"name": "Gorun", "clip": "Yok"}]}}})");
  EXPECT_NE(failure().find("eksik.json: controller 'Panel', state 'Gorun': no clip named 'Yok'"), std::string::npos)
      << failure();
  fs::remove(dir / "eksik.json");
  write("a.json", R"({"clips": {"Gorun": {}}})");
  write("b.json", R"({"clips": {"Gorun": {}}})");
  // Blaming b.json relies on files being read in name order. Directory iteration in
  // std::filesystem promises no order, so the loader has to provide it.
  EXPECT_NE(failure().find("b.json: a second clip named 'Gorun'"), std::string::npos) << failure();
  // Removes the folder itself, so this step has to stay last.
  fs::remove_all(dir);
  EXPECT_NE(failure().find("no animation folder"), std::string::npos) << failure();
}

}  // namespace
}  // namespace engine::anim::testing
