/*
 * Runs the level tool inside the test process through runLevelCommand and checks the exit code and
 * the text left on two string streams. The input is a shipped level or a file written into the
 * temporary data folder, named in the arguments as on a command line. The expected codes are 0 for
 * a level without problems or a finished rewrite, 1 for problems or an unreadable file, and 2 for
 * wrong usage.
 */
#include "apps/korvalen-tools/level_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "tests/game/control/game_world.h"

namespace game::test {
namespace {

using ::testing::HasSubstr;

struct ToolRun {
  int exitCode;
  std::string out;
  std::string err;
};

class LevelCommand : public ::testing::Test {
 protected:
  // The arguments are views, so their strings must last until the call returns. A temporary from
  // write() passed in the call does, as it lives to the end of the full expression.
  ToolRun level(std::vector<std::string_view> args) {
    std::ostringstream out, err;
    const int code = runLevelCommand(args, out, err);
    return {code, out.str(), err.str()};
  }
  std::string write(const std::string& name, const std::vector<NesneVerileri>& records) {
    const fs::path file = dir / name;
    writeLevelFile(file, records);
    return file.string();
  }
  static NesneVerileri kayit(const char* isim, float x) {
    return {.isim = isim, .ebeveyn = "Platformlar", .pozX = x, .SkalaX = 1, .SkalaY = 1, .SkalaZ = 1};
  }

  GameWorld game;  // for its temporary folder
  // Initialised from game, so it must stay declared after it.
  fs::path dir = game.data();
  std::string content = (fs::path(KORVALEN_SOURCE_DIR) / "content").string();
};

// No --content is given, so the folder has to be found from the file's own path. The template
// counts named here add up to 5 of the 10 objects: the expected string is just the start of a
// longer list.
TEST_F(LevelCommand, ChecksAShippedLevelFromItsOwnContentFolder) {
  const std::string file = content + "/Resources/BolumlerXML/Bolum1.xml";
  const ToolRun run = level({"check", file});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_THAT(run.out, HasSubstr("Bolum1.xml: 10 objects (level 1, Normal)"));
  EXPECT_THAT(run.out, HasSubstr("templates: BaslangicPlatformu 1, BitisPlatformu 1, Platform3 2, Platform4 1"));
  EXPECT_THAT(run.out, HasSubstr("parents: Platformlar 10"));
  EXPECT_THAT(run.out, HasSubstr("finish platform: BitisPlatformu, last"));
}

// Objects are numbered from 1 in file order. One run must report all three problems, so the check
// has to go on after the first.
TEST_F(LevelCommand, FindsWhatWouldStopTheLevel) {
  const std::string file = write("Bolum7.xml", {kayit("Platform3", 0), kayit("BitisPlatformu", 15), kayit("Hayalet", 30),
                                                {.isim = "Platform2", .ebeveyn = "Yok", .SkalaX = 1, .SkalaY = 1, .SkalaZ = 1}});
  const ToolRun run = level({"check", file, "--content", content});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.out, HasSubstr("object 3 (Hayalet): no template \"Prefabs/Hayalet\""));
  EXPECT_THAT(run.out, HasSubstr("object 4 (Platform2): no object named \"Yok\""));
  EXPECT_THAT(run.out, HasSubstr("the finish platform BitisPlatformu is object 2, not the last one"));
}

TEST_F(LevelCommand, ABossArenaNeedsNoFinishButANormalLevelDoes) {
  const ToolRun boss = level({"check", write("Bolum9.xml", {kayit("BossPlatformu", -100)}), "--content", content});
  EXPECT_EQ(boss.exitCode, 0) << boss.out;
  EXPECT_THAT(boss.out, HasSubstr("none (a boss arena)"));
  const ToolRun normal = level({"check", write("Bolum8.xml", {kayit("Platform3", 0)}), "--content", content});
  EXPECT_EQ(normal.exitCode, 1);
  EXPECT_THAT(normal.out, HasSubstr("problem: no finish platform"));
}

// The Hayalet record, a problem when content is given, passes here because there are no templates
// to look it up in.
TEST_F(LevelCommand, WithoutContentOnlyTheFileIsChecked) {
  const ToolRun run = level({"check", write("kurs.xml", {kayit("Hayalet", 0)})});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_THAT(run.out, HasSubstr("not checked"));
}

// The padded 1.50 must be read as 1.5, the unknown element dropped and the absent fields left at
// the record's defaults.
TEST_F(LevelCommand, RewriteGivesTheLevelLayout) {
  const fs::path loose = dir / "loose.xml";
  writeText(loose, "<BolumXML><BolumNesneleri><BolumNesnesi Isim=\"Platform2\"><PozX> 1.50 </PozX>"
                   "<Fazla>skipped</Fazla></BolumNesnesi></BolumNesneleri></BolumXML>");
  const std::string out = (dir / "out.xml").string();
  const ToolRun run = level({"rewrite", loose.string(), out});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::ifstream in(out, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, levelXmlText(std::vector<NesneVerileri>{{.isim = "Platform2", .pozX = 1.5f}}));
}

// A missing input must fail without leaving an output file. The last four calls lack a command, a
// file or the second path, or name an unknown command.
TEST_F(LevelCommand, BadFilesAndUsage) {
  writeText(dir / "bad.xml", "<Bolum/>");
  const ToolRun bad = level({"check", (dir / "bad.xml").string()});
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_THAT(bad.err, HasSubstr("the root element is \"Bolum\""));
  EXPECT_EQ(level({"rewrite", (dir / "none.xml").string(), (dir / "x.xml").string()}).exitCode, 1);
  EXPECT_FALSE(fs::exists(dir / "x.xml"));
  EXPECT_EQ(level({}).exitCode, 2);
  EXPECT_EQ(level({"check"}).exitCode, 2);
  EXPECT_EQ(level({"rewrite", "a"}).exitCode, 2);
  EXPECT_EQ(level({"lint", "a"}).exitCode, 2);
}

}  // namespace
}  // namespace game::test
