/*
 * Installs the build once with cmake, then checks the files, plays the installed game and
 * validates its menu entry. The suite shares one RunFolder and one install outcome, and SetUp
 * checks that outcome before each case. Since the installed tree is shared, a case that alters it
 * has to put it back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "run_helpers.h"

namespace e2e {
namespace {

// The build installed once under a temporary prefix, shared by the cases below.
class Installed : public ::testing::Test {
 protected:
  // The folder must exist before prefix() is called, since that path lies inside it. The outcome
  // is only kept here; SetUp asserts it, so every case reports a failed install with cmake's
  // output.
  static void SetUpTestSuite() {
    folder_ = std::make_unique<RunFolder>();
    const auto o =
        run("cmake", {"--install", KORVALEN_BINARY_DIR, "--prefix", prefix().string()}, folder_->path("install.txt"));
    installOutcome_ = o;
  }
  // Static members would otherwise live until the program ends.
  static void TearDownTestSuite() { folder_.reset(); }

  void SetUp() override { ASSERT_EQ(installOutcome_.exitCode, 0) << installOutcome_.output; }

  static fs::path prefix() { return folder_->path("prefix"); }

  // The installed game, headless, with a touch; its trace.
  static Outcome play(const std::string& name) {
    // Every file is named after the run, so two plays in the shared folder keep separate data,
    // traces and output.
    const auto script = folder_->write(name + ".txt", "0.5 touch down\n1.0 touch up\n");
    const auto data = folder_->path(name + "-data");
    fs::create_directories(data);
    return run((prefix() / "bin/korvalen").string(),
               {"--headless", "--seconds", "5", "--seed", "3", "--data-dir", data.string(), "--script", script.string(),
                "--trace", folder_->path(name + ".jsonl").string(), "--clock", "2026-12-23T10:00:00"},
               folder_->path(name + "-out.txt"));
  }
  static fs::path trace(const std::string& name) { return folder_->path(name + ".jsonl"); }

  static inline std::unique_ptr<RunFolder> folder_;
  static inline Outcome installOutcome_;
};

TEST_F(Installed, PutsProgramsContentAndMenuEntryUnderThePrefix) {
  for (const char* file :
       {"bin/korvalen", "bin/korvalen-tools", "share/korvalen/scenes", "share/korvalen/Resources/Metinler.json",
        "share/applications/korvalen.desktop", "share/icons/hicolor/scalable/apps/korvalen.svg"}) {
    EXPECT_TRUE(fs::exists(prefix() / file)) << file;
  }
}

// The installed game reads the content beside it: it plays from it, and when a scene it loads is
// taken out of the installed content it can no longer start, though the source tree still has it.
TEST_F(Installed, GameRunsFromItsInstalledContent) {
  const auto o = play("first");
  ASSERT_EQ(o.exitCode, 0) << o.output;
  const auto events = readTrace(trace("first"));
  const auto scene = std::find_if(events.begin(), events.end(), [](const auto& e) { return e["event"] == "scene"; });
  ASSERT_NE(scene, events.end()) << "a scene loads";
  const auto level = std::find_if(events.begin(), events.end(), [](const auto& e) { return e["event"] == "level"; });
  EXPECT_NE(level, events.end()) << "a level starts";

  // The scene's name comes from the trace, so the file removed is one the game is known to load.
  const fs::path installedScene = prefix() / "share/korvalen/scenes" / ((*scene)["name"].get<std::string>() + ".json");
  ASSERT_TRUE(fs::exists(installedScene)) << installedScene;
  // The scene is put back before the result is checked, so other cases find the install whole even
  // when this one fails.
  fs::rename(installedScene, folder_->path("moved-scene.json"));
  const auto without = play("without");
  fs::rename(folder_->path("moved-scene.json"), installedScene);
  EXPECT_NE(without.exitCode, 0) << "the installed game ignored its own content:\n" << without.output;
}

TEST_F(Installed, MenuEntryIsValid) {
  // command -v exits with a non-zero status when the validator isn't found, and the case is then
  // skipped.
  if (std::system("command -v desktop-file-validate >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "desktop-file-validate is not installed (desktop-file-utils)";
  }
  const auto o = run("desktop-file-validate", {(prefix() / "share/applications/korvalen.desktop").string()},
                     folder_->path("validate.txt"));
  EXPECT_EQ(o.exitCode, 0) << o.output;
  // The validator can print warnings and still exit with 0, so its output must be empty as well.
  EXPECT_EQ(o.output, "") << "warnings or hints";
}

}  // namespace
}  // namespace e2e
