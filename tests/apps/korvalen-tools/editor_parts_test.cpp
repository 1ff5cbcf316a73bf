/*
 * Checks the parts of the level editor that need no window: turning screen points into rays and
 * back, hitting boxes and the course plane, preparing a content folder for a play run, and reading
 * editor scripts. The picking tests are arithmetic on one fixed camera; the play and script tests
 * work on files in a temporary folder. The play tests read both the copy and its source, because
 * trying out an edited level must leave the saved one as it was.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "apps/korvalen-tools/editor/editor_script.h"
#include "apps/korvalen-tools/editor/picking.h"
#include "apps/korvalen-tools/editor/play_session.h"
#include "engine/core/euler.h"
#include "tests/support/temp_folder.h"

namespace editor {
namespace {

namespace fs = std::filesystem;
using korvalen::test::readFile;
using korvalen::test::TempFolder;
using ::testing::HasSubstr;

// The editor's camera: behind the course, looking along +Z and a little down.
engine::render::Camera editorCamera() {
  engine::render::Camera c;
  c.position = {30, 25, -80};
  // With 12 degrees of pitch the middle of the view crosses the plane z = 0 at about y = 25 - 80 *
  // tan 12 = 8, so the points near the origin that the test uses lie ahead of the camera.
  c.rotation = engine::quatFromEuler({12, 0, 0});
  c.fieldOfView = 45;
  return c;
}

TEST(EditorPicking, APointAndThePixelItShowsAtLieOnOneRay) {
  const auto cam = editorCamera();
  const glm::ivec2 size{1280, 800};
  for (const glm::vec3 p : {glm::vec3(30, 0, 0), glm::vec3(5, 3, 0), glm::vec3(60, -4, 2), glm::vec3(20, 10, -3)}) {
    const auto at = screenPoint(cam, p, size);
    ASSERT_TRUE(at);
    const Ray ray = screenRay(cam, *at, size);
    // The point is on the ray: its distance from the line is nothing next to its distance away.
    const glm::vec3 to = p - ray.origin;
    // Taking away the part of `to` that runs along the ray leaves its perpendicular part. This
    // holds only for a direction of unit length.
    const float off = glm::length(to - ray.direction * glm::dot(to, ray.direction));
    // The tolerance grows with distance: for (30, 0, 0), about 84 units away, it is about 0.084.
    EXPECT_LT(off, 1e-3f * glm::length(to)) << p.x << " " << p.y << " " << p.z;
  }
  // Right on the screen is +X in the world, up is +Y.
  EXPECT_GT(screenPoint(cam, {40, 0, 0}, size)->x, screenPoint(cam, {20, 0, 0}, size)->x);
  // Pixel rows count downwards, so the higher point has the smaller y.
  EXPECT_LT(screenPoint(cam, {30, 10, 0}, size)->y, screenPoint(cam, {30, 0, 0}, size)->y);
  EXPECT_FALSE(screenPoint(cam, {30, 25, -100}, size)) << "behind the camera";
}

TEST(EditorPicking, ARayEntersTheBoxesOnItsWayAndMeetsTheCoursePlane) {
  const Ray ray{{0, 0, -10}, {0, 0, 1}};
  // The ray starts at z = -10 and the near face is at z = -3, which gives 7.
  EXPECT_FLOAT_EQ(*enterBox(ray, {-1, -1, -3}, {1, 1, 3}), 7.0f);
  EXPECT_FALSE(enterBox(ray, {2, -1, -3}, {4, 1, 3})) << "beside it";
  EXPECT_FALSE(enterBox(ray, {-1, -1, -30}, {1, 1, -20})) << "behind it";
  // The near face is one unit behind the start, yet the answer is 0 and not -1.
  EXPECT_FLOAT_EQ(*enterBox({{0, 0, 0}, {0, 0, 1}}, {-1, -1, -1}, {1, 1, 1}), 0.0f) << "from inside";

  // Each axis moves by the same amount, so reaching z = 0 from z = -10 takes y from 10 to 0 and x
  // from 0 to 10.
  const Ray slanted{{0, 10, -10}, glm::normalize(glm::vec3(1, -1, 1))};
  const auto on = meetDepth(slanted, 0);
  ASSERT_TRUE(on);
  EXPECT_NEAR(on->x, 10, 1e-4);
  EXPECT_NEAR(on->y, 0, 1e-4);
  EXPECT_FALSE(meetDepth(slanted, -20)) << "behind the ray";
  EXPECT_FALSE(meetDepth({{0, 0, -10}, {1, 0, 0}}, 0)) << "along the plane";
}

TEST(EditorPlay, TheGameGetsTheLevelAsTheSceneHoldsItAndTheContentStaysAsItWas) {
  TempFolder f;
  const fs::path content = f / "content";
  f.write("content/prefabs/Kutu.json", R"({"name": "Kutu"})");
  // The scene opens with a comment, which is not plain JSON, so the code that prepares the play
  // folder has to read past it.
  f.write("content/scenes/Oyun.json", R"(// the game scene
{"objects": [{"name": "OyunYonetimi", "components": [{"type": "OyunYonetimi", "sonBolumNo": 5}]},
             {"name": "Platformlar"}]})");
  f.write("content/scenes/Yukleme.json", R"({"objects": []})");
  f.write("content/Resources/Ayarlar/Baglantilar.json", "{}");
  f.write("content/Resources/BolumlerXML/Bolum1.xml", "one");
  f.write("content/Resources/BolumlerXML/Bolum7.xml", "seven as saved");

  makePlayContent(content, f / "play", 7, "seven as edited");

  EXPECT_EQ(f.read("play/Resources/BolumlerXML/Bolum7.xml"), "seven as edited");
  EXPECT_EQ(f.read("content/Resources/BolumlerXML/Bolum7.xml"), "seven as saved");
  EXPECT_EQ(f.read("play/Resources/BolumlerXML/Bolum1.xml"), "one");
  EXPECT_EQ(f.read("play/Resources/Ayarlar/Baglantilar.json"), "{}");
  EXPECT_EQ(f.read("play/prefabs/Kutu.json"), R"({"name": "Kutu"})");
  EXPECT_EQ(f.read("play/scenes/Yukleme.json"), R"({"objects": []})");
  // The default parser throws on comments, so this also shows that the copy was written without
  // them.
  const auto scene = nlohmann::json::parse(f.read("play/scenes/Oyun.json"));
  const auto& store = scene["objects"][0]["components"][0];
  EXPECT_EQ(store["testBolumu"], true);
  EXPECT_EQ(store["bolumNumarasi"], 7);
  // The two play settings are added to the component that was there, and its other fields survive.
  EXPECT_EQ(store["sonBolumNo"], 5);
  EXPECT_THAT(f.read("content/scenes/Oyun.json"), HasSubstr("// the game scene"));
}

TEST(EditorPlay, AGameThatCannotStartSaysWhyAndLeavesNothingBehind) {
  TempFolder f;
  std::string error;
  // Other runs may have left folders of their own, so the test compares counts before and after
  // instead of expecting none.
  const auto playFolders = [] {
    int n = 0;
    for (const auto& e : fs::directory_iterator(fs::temp_directory_path())) {
      n += e.path().filename().string().starts_with("korvalen-play-");
    }
    return n;
  };
  const int before = playFolders();
  EXPECT_FALSE(PlaySession::start(f / "no-game", f / "content", 1, "", error));
  EXPECT_THAT(error, HasSubstr("no-game"));
  EXPECT_EQ(playFolders(), before);
}

TEST(EditorScript, ReadsStepsAndNamesTheLineOfABadOne) {
  TempFolder f;
  f.write("ok.txt", "# a level moved and saved\nopen 3\n\ndrag 10 20 30 40  # by the mouse\nsave\n");
  const auto steps = readEditorScript(f / "ok.txt");
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[1].command, "drag");
  EXPECT_EQ(steps[1].line, 4);
  EXPECT_EQ(steps[1].args, (std::vector<std::string>{"10", "20", "30", "40"}));

  for (const auto& [text, message] : std::vector<std::pair<std::string, std::string>>{
           {"open 1\nfly 3\n", ":2: no command 'fly'"}, {"drag 1 2 3\n", ":1: wrong arguments for 'drag'"}}) {
    f.write("bad.txt", text);
    try {
      readEditorScript(f / "bad.txt");
      // Without this a script that is wrongly accepted would pass unnoticed.
      ADD_FAILURE() << text;
    } catch (const std::runtime_error& e) {
      EXPECT_THAT(e.what(), HasSubstr(message));
    }
  }
}

}  // namespace
}  // namespace editor
