/*
 * Turns JSON templates and scenes into objects in a World and checks the result, including what is
 * refused. The fixture writes a small content folder, loads its templates and offers them to the
 * world. Tests then instantiate templates directly or load the "Main" scene through a
 * SceneManager. Two parameterised suites add faulty files to the same folder and expect a second
 * Resources to throw a ContentError that explains the fault.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/temp_folder.h"
#include "tests/support/types.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Has one field of each kind the content files set here: a number, a reference to an object and a
// reference to a template.
class Holder : public Component {
 public:
  int count = 0;
  Ref<GameObject> target;
  TemplateRef spawn;
  bool awokeWithTarget = false;
  // Records whether the reference was already resolved when the hook ran, which shows that fields
  // are filled in first.
  void awake() override { awokeWithTarget = static_cast<bool>(target); }
};

class Survivor : public Component {
 public:
  // Static, so it outlives each test's world; SetUp clears it, or a Survivor in a later test could
  // take itself for a duplicate.
  static inline Ref<GameObject> first;  // the single-instance rule under test
  void awake() override {
    // A duplicate returns before it reaches dontDestroyOnLoad, so only the first instance is kept
    // across scene loads.
    if (first) {
      world().destroy(gameObject());
      return;
    }
    first = &gameObject();
    world().dontDestroyOnLoad(gameObject());
  }
};

// The names given here are what "type" and the field entries in the JSON must match. The world and
// every Resources in these tests share this registry.
const TypeRegistry& types() {
  return korvalen::test::typesOnce([](TypeRegistry& t) {
    t.add<Holder>("Holder")
        .field("count", &Holder::count)
        .field("target", &Holder::target)
        .field("spawn", &Holder::spawn);
    t.add<Survivor>("Survivor");
  });
}

using korvalen::test::writeFile;

class SceneTest : public ::testing::Test {
 protected:
  // The files must be in place before loadTemplates() reads them, so a test that adds broken files
  // later needs a Resources of its own.
  void SetUp() override {
    writeFile(dir / "prefabs/Cubes.json", R"({
      "name": "Cubes", "tag": "Kutu",
      "components": [{"type": "Holder", "count": 3, "target": "Kup 4"}],
      "children": [{"name": "Kup {i}", "repeat": [3, 3, 1], "step": [1, 1, 1]}]
    })");
    // The Holder added here does not replace the one "Cubes" brings: the nested object ends up
    // with both.
    writeFile(dir / "prefabs/Outer.json", R"({
      "name": "Outer",
      "children": [{"template": "Cubes", "name": "Inner", "position": [5, 0, 0],
                    "components": [{"type": "Holder", "count": 7}]}]
    })");
    // "A" refers to "B/C", which comes later in the list, so the reference can only be resolved
    // once the later objects exist.
    writeFile(dir / "scenes/Main.json", R"({"objects": [
      {"name": "Manager", "components": [{"type": "Survivor"}]},
      {"name": "A", "components": [{"type": "Holder", "target": "B/C", "spawn": "Prefabs/Cubes"}]},
      {"name": "B", "children": [{"name": "C"}]}
    ]})");
    writeFile(dir / "Resources/BolumlerXML/Bolum7.xml", "<BolumXML />");
    resources = std::make_unique<Resources>(types(), dir);
    resources->loadTemplates();
    world.provide<Resources>(resources.get());
    Survivor::first = nullptr;
  }
  // Must stay above dir, which is initialised from its path.
  korvalen::test::TempFolder folder;
  const fs::path dir = folder.path();
  World world{types()};
  std::unique_ptr<Resources> resources;
};

TEST_F(SceneTest, TemplatesRepeatNestAndResolveReferences) {
  const Template* cubes = resources->findTemplate("Prefabs/Cubes");
  ASSERT_NE(cubes, nullptr);
  GameObject& made = resources->instantiate(world, *cubes, nullptr, {10, 0, 0}, glm::quat(1, 0, 0, 0));
  // A repeat of [3, 3, 1] makes 3 * 3 * 1 = 9 children.
  EXPECT_EQ(made.childCount(), 9u);
  EXPECT_EQ(made.tag(), "Kutu");
  auto* holder = made.getComponent<Holder>();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->count, 3);
  EXPECT_EQ(holder->target.get(), made.findChild("Kup 4"));
  EXPECT_TRUE(holder->awokeWithTarget) << "fields are set before creation hooks";
  // Number 4 of 0 to 8 is the middle of the 3 by 3 grid, one step along x and y whichever axis
  // runs first. Its world x is the parent's 10 plus 1.
  EXPECT_FLOAT_EQ(made.findChild("Kup 4")->position().x, 11);

  GameObject& outer = resources->instantiate(world, *resources->findTemplate("Outer"));
  GameObject* inner = outer.findChild("Inner");
  ASSERT_NE(inner, nullptr);
  std::vector<Holder*> holders;
  inner->getComponents(holders);
  ASSERT_EQ(holders.size(), 2u);
  // The template's own component comes first and the one added where it is nested comes second.
  EXPECT_EQ(holders[0]->count, 3);
  EXPECT_EQ(holders[1]->count, 7);
  EXPECT_EQ(inner->childCount(), 9u);
}

// Names are relative to the Resources folder. A missing file and a path that climbs out of the
// folder both give an empty result instead of an exception; the last name points to a file SetUp
// did write.
TEST_F(SceneTest, TextResourcesByNameWithoutExtension) {
  EXPECT_EQ(resources->text("BolumlerXML/Bolum7"), "<BolumXML />");
  EXPECT_FALSE(resources->text("BolumlerXML/Bolum8"));
  EXPECT_FALSE(resources->text("../prefabs/Cubes"));
}

TEST_F(SceneTest, ReloadKeepsSurvivorsAndRefusesDuplicates) {
  SceneManager scenes(world, *resources);
  scenes.loadNow("Main");
  GameObject* manager = world.find("Manager");
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(world.findObjectOfType<Holder>()->target.get(), world.find("C"));
  // The reload brings a second "Manager", whose Survivor finds the first one and destroys its own
  // object. The checks wait for an update and a frame so that both the load and the removal are
  // through.
  scenes.reloadActive();
  scenes.update();
  world.frame(0.02);
  EXPECT_EQ(world.findObjectsOfType<Survivor>().size(), 1u);
  EXPECT_EQ(world.find("Manager"), manager) << "the first instance stays in charge";
  EXPECT_EQ(world.findObjectsOfType<Holder>().size(), 1u) << "the old scene is gone";
  EXPECT_EQ(scenes.activeName(), "Main");
}

TEST_F(SceneTest, BackgroundLoadReportsProgressThenActivates) {
  SceneManager scenes(world, *resources);
  // "Main" has three objects at its top level, so at one object per frame the load takes at least
  // three updates. That is where the lower limit on the progress count comes from.
  auto load = scenes.loadInBackground("Main", /*additive=*/true, /*objectsPerFrame=*/1);
  std::vector<float> progress;
  while (!load->done) {
    scenes.update();
    progress.push_back(load->progress);
  }
  EXPECT_TRUE(load->error.empty());
  EXPECT_GE(progress.size(), 3u);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_EQ(progress.back(), 1.0f);
  EXPECT_NE(world.find("Manager"), nullptr);
}

// The message must contain both the expected text and the name of the file, so that whoever edits
// the content can find the fault.
struct BadContent {
  const char* file;
  const char* text;
  const char* message;
};

void PrintTo(const BadContent& c, std::ostream* os) { *os << c.file; }

class BrokenContent : public SceneTest, public ::testing::WithParamInterface<BadContent> {};

TEST_P(BrokenContent, GivesAClearMessage) {
  const auto [file, text, message] = GetParam();
  writeFile(dir / "prefabs" / file, text);
  // Reads the whole folder again, so the fixture's good templates are there too and only the added
  // file can cause the error.
  Resources fresh(types(), dir);
  try {
    fresh.loadTemplates();
    FAIL() << "accepted broken content";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenContent,
    ::testing::Values(BadContent{"Bad1.json", "{ \"name\": ", "parse"},
                      BadContent{"Bad2.json", R"({"components": [{"type": "Nope"}]})", "unknown component type 'Nope'"},
                      BadContent{"Bad3.json", R"({"components": [{"type": "Holder", "cnt": 1}]})", "no field 'cnt'"},
                      BadContent{"Bad4.json", R"({"position": [1, 2]})", "three numbers"},
                      BadContent{"Bad5.json", R"({"colour": 1})", "unknown entry 'colour'"}));

// Content that would recurse without end or make more objects than memory holds is refused when it
// is read, with the chain or the count that shows why.
struct RunawayContent {
  // Becomes the test's name through the generator at the end of the suite, so it may hold only
  // letters and digits and must be unique.
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;
  const char* message;
};

void PrintTo(const RunawayContent& c, std::ostream* os) { *os << c.name; }

// Builds the text in loops, so the helper itself does not recurse at large depths. A depth of 1
// gives {"name": "n", "children": [{}]}.
std::string nestedChildren(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
  text += "{}";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text;
}

// Makes length + 1 files, each using the next, with an empty one at the end. A length of 2 gives
// T000 -> T001 -> T002. Every name exists and nothing loops, so only the depth can be refused. The
// doubled braces are fmt's escape for single ones.
std::vector<std::pair<std::string, std::string>> templateChain(int length) {
  std::vector<std::pair<std::string, std::string>> files;
  for (int i = 0; i < length; ++i)
    files.emplace_back(fmt::format("T{:03}.json", i), fmt::format(R"({{"template": "T{:03}"}})", i + 1));
  files.emplace_back(fmt::format("T{:03}.json", length), "{}");
  return files;
}

class Runaway : public SceneTest, public ::testing::WithParamInterface<RunawayContent> {};

TEST_P(Runaway, IsRefusedWhenRead) {
  // Writes the whole set before anything is read, since the files refer to each other.
  for (const auto& [file, text] : GetParam().files) writeFile(dir / "prefabs" / file, text);
  Resources fresh(types(), dir);
  try {
    fresh.loadTemplates();
    FAIL() << "accepted runaway content";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

// The counts multiply through the levels. In "Grid" each of 1000 * 1000 children brings 1000 more,
// so they make 1000000 * 1001 = 1001000000, the root not counted. "Row" alone makes 1001, well
// within the limit, but "Wall" makes 1 + 1000 * 1001 = 1001001.
INSTANTIATE_TEST_SUITE_P(
    Templates, Runaway,
    ::testing::Values(
        RunawayContent{
            "NestsItself", {{"Loop.json", R"({"template": "Loop"})"}}, "template 'Loop' nests itself: Loop -> Loop"},
        RunawayContent{"NestsItselfThroughAnother",
                       {{"A.json", R"({"children": [{"template": "B"}]})"},
                        {"B.json", R"({"children": [{"template": "C"}]})"},
                        {"C.json", R"({"template": "A"})"}},
                       "nests itself: A -> B -> C -> A"},
        RunawayContent{
            "ChildrenNestedTwentyThousandDeep", {{"Deep.json", nestedChildren(20000)}}, "nest more than 64 deep"},
        RunawayContent{"TemplatesNestedAHundredDeep", templateChain(100), "nests templates more than 64 deep"},
        RunawayContent{
            "RepeatInsideRepeat",
            {{"Grid.json", R"({"children": [{"repeat": [1000, 1000, 1], "children": [{"repeat": [1000, 1, 1]}]}]})"}},
            "makes 1001000000 objects, more than 100000"},
        RunawayContent{"RepeatOfARepeatingTemplate",
                       {{"Row.json", R"({"children": [{"repeat": [1000, 1, 1]}]})"},
                        {"Wall.json", R"({"children": [{"template": "Row", "repeat": [1000, 1, 1]}]})"}},
                       "template 'Wall': makes 1001001 objects, more than 100000"},
        RunawayContent{"UnknownNestedTemplate",
                       {{"Lost.json", R"({"template": "Nope"})"}},
                       "Lost.json: uses unknown template 'Nope'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneTest, AddedTemplatesResolveTheirNestedTemplatesOnceTheyExist) {
  // A template added in code may name one that does not exist yet; the gap is reported when it is
  // instantiated. Templates read from the folder are refused at once in that case.
  resources->addTemplate("Shell", nlohmann::json::parse(R"({"name": "Shell", "children": [{"template": "Core"}]})"));
  EXPECT_THROW(resources->instantiate(world, *resources->findTemplate("Shell")), ContentError)
      << "Core is not there yet";
  EXPECT_THROW(resources->addTemplate("Core", nlohmann::json::parse(R"({"template": "Shell"})")), ContentError);
  EXPECT_EQ(resources->findTemplate("Core"), nullptr) << "a template that closes a loop is not kept";
  resources->addTemplate(
      "Core", nlohmann::json::parse(R"({"name": "Core", "children": [{"name": "Piece", "repeat": [2, 1, 1]}]})"));
  const Template* shell = resources->findTemplate("Shell");
  // One for the shell, one for the core and two pieces.
  EXPECT_EQ(shell->objectCount(), 4u);
  GameObject& made = resources->instantiate(world, *shell);
  ASSERT_NE(made.findChild("Core"), nullptr);
  EXPECT_EQ(made.findChild("Core")->childCount(), 2u);
}

TEST_F(SceneTest, ABadFieldValueNamesTheObjectAndField) {
  // Adding the template succeeds although "three" is no number: the value is checked against the
  // field only when an object is made.
  resources->addTemplate(
      "Bad", nlohmann::json::parse(R"({"name": "X", "components": [{"type": "Holder", "count": "three"}]})"));
  try {
    resources->instantiate(world, *resources->findTemplate("Bad"));
    FAIL();
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("Holder.count"), std::string::npos) << e.what();
  }
  world.frame(0.02);
  EXPECT_EQ(world.find("X"), nullptr) << "a half-made object is not left behind";
}

}  // namespace
}  // namespace engine
