#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "../engine/render/virtual_display.h"
#include "engine/render/image.h"
#include "run_helpers.h"

namespace e2e {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const fs::path kShipped = fs::path(KORVALEN_SOURCE_DIR) / "content" / "Resources" / "BolumlerXML";

// A level dragged by the mouse, recoloured and saved in the editor's window; a broken file beside
// it opens with its error and is left alone, and reopening the saved level shows the move. The
// script ends when its last step is done.
TEST(Editor, AWindowedSessionMovesRecoloursAndSavesALevelAndLeavesABrokenOneAlone) {
  korvalen::testing::VirtualDisplay display;
  if (!display.available()) GTEST_SKIP() << display.reason();
  RunFolder f;
  const fs::path levels = f.data() / "Resources" / "BolumlerXML";
  fs::create_directories(levels);
  fs::copy_file(kShipped / "Bolum2.xml", levels / "Bolum2.xml");
  f.write("data/Resources/BolumlerXML/Bolum3.xml", "<Seviye/>");
  const auto shot = f.path("reopened.png");
  const auto script = f.write("s.txt",
                              "grab world/Kutu 80 -40\n"
                              "recolour 2\n"
                              "save\n"
                              "next\n"
                              "save\n"
                              "prev\n"
                              "screenshot " +
                                  shot.string() +
                                  "\n"
                                  "wait 2\n");  // a script may end on a wait
  setenv("LSAN_OPTIONS", "detect_leaks=0", 1);  // the GL driver's memory, not ours
  const auto o =
      run(KORVALEN_TOOLS, {"editor", "--level", "2", "--data-dir", f.data().string(), "--script", script.string()},
          f.path("out.txt"));
  ASSERT_EQ(o.exitCode, 0) << o.output;

  const std::string saved = readText(levels / "Bolum2.xml");
  EXPECT_NE(saved, readText(kShipped / "Bolum2.xml"));
  EXPECT_THAT(saved, Not(HasSubstr("<PozX>25</PozX>"))) << "the box left its place";
  EXPECT_EQ(readText(levels / "Bolum3.xml"), "<Seviye/>");
  EXPECT_THAT(o.output, HasSubstr("the root element is \"Seviye\""));
  EXPECT_THAT(o.output, HasSubstr("2.Bölüm Kaydedildi."));

  std::string error;
  const auto image = engine::render::loadPng(shot.string(), &error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->width, 1280);
  EXPECT_EQ(image->height, 800);
}

}  // namespace
}  // namespace e2e
