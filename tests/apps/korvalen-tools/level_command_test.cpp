/*
 * Tests the level command's check and rewrite through their exit codes and printed text, then
 * holds the check against the game itself. The first group writes small level files into a
 * temporary folder and reads what the tool says of them. The second puts one bad record into a
 * level, starts the game on it, runs the tool on the same file and expects the same words from
 * both. Exit code 0 means accepted, 1 a refused level or a failed run, 2 a wrong command line.
 */
#include "apps/korvalen-tools/level_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "tests/game/control/level_fixture.h"

namespace game::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// What is wrong with a level that could be read is looked for in `out`; a file or template that
// could not be read at all is reported in `err`.
struct ToolRun {
  int exitCode;
  std::string out;
  std::string err;
};

class LevelCommand : public ::testing::Test {
 protected:
  // The arguments are views, so their text must outlive the call. Temporaries such as `(dir /
  // "x.xml").string()` written in the call do, as they last to the end of the full expression.
  ToolRun level(std::vector<std::string_view> args) {
    std::ostringstream out, err;
    const int code = runLevelCommand(args, out, err);
    return {code, out.str(), err.str()};
  }
  // Returns the path as text, ready to be an argument of `level`. The file name matters, since the
  // tool takes the level number from it.
  std::string write(const std::string& name, const std::vector<NesneVerileri>& records) {
    const fs::path file = dir / name;
    writeLevelFile(file, records);
    return file.string();
  }
  static NesneVerileri kayit(const char* isim, float x) {
    return {.isim = isim, .ebeveyn = "Platformlar", .pozX = x, .SkalaX = 1, .SkalaY = 1, .SkalaZ = 1};
  }

  korvalen::test::TempFolder folder;
  // Initialised from `folder`, which therefore has to be declared first.
  fs::path dir = folder.path();
  std::string content = (fs::path(KORVALEN_SOURCE_DIR) / "content").string();
};

TEST_F(LevelCommand, ChecksAShippedLevelFromItsOwnContentFolder) {
  const std::string file = content + "/Resources/BolumlerXML/Bolum1.xml";
  // No --content is given: the tool finds the content folder from where the level file lies.
  const ToolRun run = level({"check", file});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_THAT(run.out, HasSubstr("Bolum1.xml: 10 objects (level 1, Normal)"));
  // Only the start of the list is compared: these four templates make up 5 of the 10 objects.
  EXPECT_THAT(run.out, HasSubstr("templates: BaslangicPlatformu 1, BitisPlatformu 1, Platform3 2, Platform4 1"));
  EXPECT_THAT(run.out, HasSubstr("parents: Platformlar 10"));
  EXPECT_THAT(run.out, HasSubstr("finish platform: BitisPlatformu, last"));
}

TEST_F(LevelCommand, FindsWhatWouldStopTheLevel) {
  const std::string file =
      write("Bolum7.xml", {kayit("Platform3", 0),
                           kayit("BitisPlatformu", 15),
                           kayit("Hayalet", 30),
                           {.isim = "Platform2", .ebeveyn = "Yok", .SkalaX = 1, .SkalaY = 1, .SkalaZ = 1}});
  const ToolRun run = level({"check", file, "--content", content});
  // One run reports every fault it meets: the unknown template does not keep the wrong parent of
  // the next object from being named.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.out, HasSubstr("problem: Bolum7.xml: object 3 (Hayalet) has no template \"Prefabs/Hayalet\""));
  EXPECT_THAT(run.out,
              HasSubstr("problem: Bolum7.xml: object 4 (Platform2) has its parent wrong: no object named \"Yok\""));
  EXPECT_THAT(run.out,
              HasSubstr("warning: Bolum7.xml: the finish platform BitisPlatformu is object 2, not the last one"));
  // The misplaced finish is a warning and stays out of this count; the two problems are what make
  // the exit code 1.
  EXPECT_THAT(run.out, HasSubstr("2 problems"));
}

TEST_F(LevelCommand, ABossArenaNeedsNoFinishButANormalLevelDoes) {
  const ToolRun boss = level({"check", write("Bolum9.xml", {kayit("BossPlatformu", -100)}), "--content", content});
  EXPECT_EQ(boss.exitCode, 0) << boss.out;
  EXPECT_THAT(boss.out, HasSubstr("none (a boss arena)"));
  // Again a single platform and no finish, but in a normal level, where that is a problem.
  const ToolRun normal = level({"check", write("Bolum8.xml", {kayit("Platform3", 0)}), "--content", content});
  EXPECT_EQ(normal.exitCode, 1);
  EXPECT_THAT(normal.out, HasSubstr("problem: Bolum8.xml: a Normal level needs a finish platform and has none"));
}

TEST_F(LevelCommand, WithoutContentOnlyTheFileIsChecked) {
  // "Hayalet" is a problem when the templates are known. Here the file lies outside a content
  // folder and none is named, so its template cannot be looked up; nor is a finish demanded of it.
  const ToolRun run = level({"check", write("kurs.xml", {kayit("Hayalet", 0)})});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_THAT(run.out, HasSubstr("not checked"));
  EXPECT_THAT(run.out, Not(HasSubstr("problem")));
}

TEST_F(LevelCommand, RewriteGivesTheLevelLayout) {
  const fs::path loose = dir / "loose.xml";
  writeFile(loose,
            "<BolumXML><BolumNesneleri><BolumNesnesi Isim=\"Platform2\"><PozX> 1.50 </PozX>"
            "<Fazla>skipped</Fazla></BolumNesnesi></BolumNesneleri></BolumXML>");
  const std::string out = (dir / "out.xml").string();
  const ToolRun run = level({"rewrite", loose.string(), out});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Binary mode keeps line endings as they are, so the comparison is of the bytes written.
  std::ifstream in(out, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The blanks are trimmed, 1.50 becomes 1.5, the unknown element is gone, and what the file left
  // out has the record's default.
  EXPECT_EQ(text, levelXmlText(std::vector<NesneVerileri>{{.isim = "Platform2", .pozX = 1.5f}}));
}

TEST_F(LevelCommand, WarnsOfWhatTheReaderSkippedOrLeftAtZero) {
  const fs::path file = dir / "Bolum7.xml";
  // The pieces join into a single line of text, hence the ":1:" in the expected warning. PozX is
  // given twice, Renk is unknown, and the other values are missing, one cause for each warning
  // below.
  writeFile(file,
            "<BolumXML><BolumNesneleri><BolumNesnesi Isim=\"Platform2\"><Ebeveyn>Platformlar</Ebeveyn>"
            "<PozX>1</PozX><PozX>2</PozX><Renk>mavi</Renk></BolumNesnesi></BolumNesneleri></BolumXML>");
  const ToolRun run = level({"check", file.string()});
  // Warnings alone leave the level accepted.
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_THAT(run.out, HasSubstr("warning: " + file.string() +
                                 ":1: PozX of BolumNesnesi 1 (\"Platform2\"): a second <PozX> skipped"));
  EXPECT_THAT(run.out, HasSubstr("BolumNesnesi 1 (\"Platform2\"): element <Renk> skipped"));
  EXPECT_THAT(run.out, HasSubstr("BolumNesnesi 1 (\"Platform2\"): no <PozY>, <PozZ>, <RotX>"));
}

TEST_F(LevelCommand, RewriteWritesThroughNoPlantedLink) {
  const fs::path in = dir / "in.xml";
  writeLevelFile(in, std::vector<NesneVerileri>{kayit("Platform2", 5)});
  const fs::path out = dir / "out.xml";
  const fs::path victim = dir / "victim.txt";
  writeFile(victim, "keep");
  // The link has the output's name with .tmp added. A rewrite that opened that name and followed
  // the link would replace the text of victim.txt.
  fs::create_symlink(victim, dir / "out.xml.tmp");
  ASSERT_EQ(level({"rewrite", in.string(), out.string()}).exitCode, 0);
  std::ifstream read(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(read), {}), "keep");
  // The link must not stop the rewrite either: the output holds the record in full.
  EXPECT_EQ(readLevelFile(out).bolumNesneleriListesi, std::vector<NesneVerileri>{kayit("Platform2", 5)});
}

TEST_F(LevelCommand, BadFilesAndUsage) {
  writeFile(dir / "bad.xml", "<Bolum/>");
  const ToolRun bad = level({"check", (dir / "bad.xml").string()});
  EXPECT_EQ(bad.exitCode, 1);
  // No level could be read, so the message is in `err`.
  EXPECT_THAT(bad.err, HasSubstr("the root element is \"Bolum\""));
  EXPECT_EQ(level({"rewrite", (dir / "none.xml").string(), (dir / "x.xml").string()}).exitCode, 1);
  // A value split by a comment is no value: nothing is written, rather than the first piece.
  writeFile(dir / "split.xml",
            "<BolumXML><BolumNesneleri><BolumNesnesi Isim=\"Platform2\"><PozX>2<!--x-->0</PozX></BolumNesnesi>"
            "</BolumNesneleri></BolumXML>");
  const ToolRun split = level({"rewrite", (dir / "split.xml").string(), (dir / "x.xml").string()});
  EXPECT_EQ(split.exitCode, 1);
  EXPECT_THAT(split.err, HasSubstr("PozX of BolumNesnesi 1 (\"Platform2\") holds a comment inside its value"));
  // A refused rewrite must not leave an empty or partial output behind.
  EXPECT_FALSE(fs::exists(dir / "x.xml"));
  // No command, a missing file, a missing output path and an unknown command are all faults of
  // usage.
  EXPECT_EQ(level({}).exitCode, 2);
  EXPECT_EQ(level({"check"}).exitCode, 2);
  EXPECT_EQ(level({"rewrite", "a"}).exitCode, 2);
  EXPECT_EQ(level({"lint", "a"}).exitCode, 2);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// A level the tool refuses is one the game refuses, with the same words: both run one check
// against the same templates and scene.
struct RefusedRecord {
  // Becomes the end of the test's name, so it may hold only letters, digits and underscores and
  // must differ from case to case.
  const char* name;
  NesneVerileri record;  // placed between a platform and the finish
  // Part of the message, looked for in both the game's halt reason and the tool's output.
  const char* problem;
};

// GoogleTest finds this by argument lookup; without it a failing case would be shown as raw bytes.
void PrintTo(const RefusedRecord& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second Test base
// beside the one LevelStart has.
class ToolAndGame : public LevelStart, public ::testing::WithParamInterface<RefusedRecord> {
 protected:
  ToolRun check(const fs::path& file) {
    std::ostringstream out, err;
    const std::vector<std::string_view> args{"check", file.c_str()};
    const int code = runLevelCommand(args, out, err);
    return {code, out.str(), err.str()};
  }
};

TEST_P(ToolAndGame, RefuseTheSameLevel) {
  const auto& c = GetParam();
  // The bad record is second of three, which is why the expected messages speak of object 2.
  level(1, {kayit("Parca2", 0), c.record, kayit("Bitis", 20)});
  startLevel(1);
  ASSERT_TRUE(game.halt.halted()) << "the game placed it";
  EXPECT_THAT(game.halt.reason(), HasSubstr(c.problem));
  // Not even the good platform ahead of the bad record may be placed.
  EXPECT_TRUE(placed().empty());

  const ToolRun run = check(game.content() / "Resources/BolumlerXML/Bolum1.xml");
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_THAT(run.out, HasSubstr(c.problem));
}

// Each comparison with NaN except != is false, so a limit tested as "greater than" alone would let
// it through.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Everything but the position, the x scale and the z rotation is fixed to good values, so a case
// has just the fault it is named for.
NesneVerileri posed(float x, float y, float z, float sx = 1, float rz = 0) {
  return {.isim = "Parca2",
          .ebeveyn = "Platformlar",
          .pozX = x,
          .pozY = y,
          .pozZ = z,
          .rotZ = rz,
          .SkalaX = sx,
          .SkalaY = 1,
          .SkalaZ = 1};
}

// The cases reach the limits from several sides: 2e5 is an ordinary float but beyond 100000,
// 3.4e38 is near the largest float, and NaN and infinity are no usable values at all. The messages
// print the values, so their number format is checked too.
INSTANTIATE_TEST_SUITE_P(
    Levels, ToolAndGame,
    ::testing::Values(
        RefusedRecord{"ParentIsASky",
                      {.isim = "Parca2", .ebeveyn = "Gok2", .SkalaX = 1, .SkalaY = 1, .SkalaZ = 1},
                      "object 2 (Parca2) has its parent wrong: \"Gok2\" is on a sky"},
        RefusedRecord{"PositionNotANumber", posed(kNaN, 0, 0),
                      "object 2 (Parca2) is placed at (nan, 0, 0), beyond any course"},
        RefusedRecord{"PositionInfinite", posed(10, kInf, 0), "is placed at (10, inf, 0)"},
        RefusedRecord{"PositionAtTheEndOfFloats", posed(10, 0, -3.4e38f), "is placed at (10, 0, -3.4e+38)"},
        RefusedRecord{"PositionFarAway", posed(2e5f, 0, 0), "at most 100000 from the origin"},
        RefusedRecord{"ScaleHuge", posed(10, 0, 0, 3.4e38f), "is scaled by (3.4e+38, 1, 1), beyond any course"},
        RefusedRecord{"ScaleNotANumber", posed(10, 0, 0, kNaN), "is scaled by (nan, 1, 1)"},
        RefusedRecord{"RotationInfinite", posed(10, 0, 0, 1, -kInf), "is turned by (0, 0, -inf), which is no angle"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelStart, TheToolAndTheGameBothWantANormalLevelToFinish) {
  level(1, {kayit("Parca2", 0)});
  startLevel(1);
  EXPECT_THAT(game.halt.reason(), HasSubstr("a Normal level needs a finish platform and has none"));
  std::ostringstream out, err;
  const std::string file = (game.content() / "Resources/BolumlerXML/Bolum1.xml").string();
  EXPECT_EQ(runLevelCommand(std::vector<std::string_view>{"check", file}, out, err), 1);
  EXPECT_THAT(out.str(), HasSubstr("a Normal level needs a finish platform and has none"));
}

TEST_F(LevelStart, TheToolRefusesContentThatWouldRunAway) {
  plainLevel(1);
  scene(json::object());
  template_("Dongu", {{"name", "Dongu"}, {"children", {{{"template", "Halka"}}}}});
  // Halka is built on Dongu, which has Halka as a child, and that closes the loop. The loader has
  // to notice it, as expanding the two would never end.
  template_("Halka", {{"template", "Dongu"}});
  std::ostringstream out, err;
  const std::string file = (game.content() / "Resources/BolumlerXML/Bolum1.xml").string();
  EXPECT_EQ(runLevelCommand(std::vector<std::string_view>{"check", file}, out, err), 1);
  EXPECT_THAT(err.str(), HasSubstr("template 'Dongu' nests itself: Dongu -> Halka -> Dongu"));
}

}  // namespace
}  // namespace game::test
