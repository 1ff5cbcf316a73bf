/*
 * Runs the level generator inside the test process, as a command line would, and judges it by its
 * exit code, its messages and the files it leaves. The levels it writes are then given to the
 * level command's check and rewrite, which holds the generator and the level reader to one format.
 * Exit code 2 stands for a wrong command line, 1 for a run that failed.
 */
#include "apps/korvalen-tools/generate_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "apps/korvalen-tools/level_command.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using korvalen::test::readFile;
using ::testing::HasSubstr;

struct ToolRun {
  int exitCode;
  std::string out;
  std::string err;
};

// The generators run on the shipped content and settings, writing into a folder of the test's own.
class GenerateCommand : public ::testing::Test {
 protected:
  ToolRun run(int (*command)(std::span<const std::string_view>, std::ostream&, std::ostream&),
              std::vector<std::string> words) {
    // The views point into `words`, which is a parameter by value and so lives until the command
    // has returned.
    const std::vector<std::string_view> args(words.begin(), words.end());
    std::ostringstream out, err;
    const int code = command(args, out, err);
    return {code, out.str(), err.str()};
  }
  // The numbers travel as text, so option parsing is exercised too. No settings file is named,
  // which leaves the command to its default.
  ToolRun generate(const std::string& kind, int from, int to, int seed, const fs::path& out) {
    return run(runGenerateCommand, {kind, "--from", std::to_string(from), "--to", std::to_string(to), "--seed",
                                    std::to_string(seed), "--out", out.string(), "--content", content.string()});
  }
  static std::vector<fs::path> files(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path());
    // Directory order is unspecified; sorting makes the list of names comparable.
    std::ranges::sort(out);
    return out;
  }

  korvalen::test::TempFolder folder;
  const fs::path content = fs::path(KORVALEN_SOURCE_DIR) / "content";
};

TEST_F(GenerateCommand, WritesLevelsThatPassTheCheckAndRewriteToTheSameBytes) {
  ASSERT_EQ(generate("normal", 5, 8, 4, folder / "a").exitCode, 0);
  ASSERT_EQ(generate("special", 9, 15, 4, folder / "a").exitCode, 0);
  const auto written = files(folder / "a");
  std::vector<std::string> names;
  for (const auto& f : written) names.push_back(f.filename().string());
  // Names sort as text, so 15 comes before 5. The special run over 9 to 15 leaves just levels 9
  // and 15, which with the four normal ones makes six files.
  EXPECT_THAT(names, ::testing::ElementsAre("Bolum15.xml", "Bolum5.xml", "Bolum6.xml", "Bolum7.xml", "Bolum8.xml",
                                            "Bolum9.xml"));
  for (const fs::path& f : written) {
    const ToolRun check = run(runLevelCommand, {"check", f.string(), "--content", content.string()});
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    // The newlines on both sides demand a line that is exactly "ok", not a word inside another
    // message.
    EXPECT_THAT(check.out, HasSubstr("\nok\n")) << check.out;
    const fs::path again = folder / "again.xml";
    ASSERT_EQ(run(runLevelCommand, {"rewrite", f.string(), again.string()}).exitCode, 0);
    // Equal bytes mean the generator already writes the layout that rewrite produces.
    EXPECT_EQ(readFile(again), readFile(f)) << f.filename();
  }
}

TEST_F(GenerateCommand, TheSameSeedWritesTheSameBytesAndAnotherSeedOthers) {
  ASSERT_EQ(generate("normal", 10, 11, 7, folder / "a").exitCode, 0);
  ASSERT_EQ(generate("normal", 10, 11, 7, folder / "b").exitCode, 0);
  ASSERT_EQ(generate("normal", 10, 11, 8, folder / "c").exitCode, 0);
  ASSERT_EQ(generate("special", 21, 21, 7, folder / "a").exitCode, 0);
  ASSERT_EQ(generate("special", 21, 21, 7, folder / "b").exitCode, 0);
  for (const char* name : {"Bolum10.xml", "Bolum11.xml", "Bolum21.xml"})
    EXPECT_EQ(readFile(folder / "a" / name), readFile(folder / "b" / name)) << name;
  // Only the seed differs between these two runs, 7 against 8.
  EXPECT_NE(readFile(folder / "a" / "Bolum10.xml"), readFile(folder / "c" / "Bolum10.xml"));
}

TEST_F(GenerateCommand, RefusesBadCommandLines) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // The order of the checks shows here: "hard" is refused for its kind although the range and seed
  // are missing too.
  for (const auto& c :
       {Case{{}, "normal or special"}, Case{{"hard", "--from", "1"}, "unknown kind"},
        Case{{"normal", "--from", "5", "--to", "6"}, "--seed"},
        Case{{"normal", "--from", "x", "--to", "6", "--seed", "1"}, "--from takes"},
        Case{{"normal", "--from", "7", "--to", "6", "--seed", "1"}, "upwards"},
        Case{{"normal", "--from", "5", "--to"}, "needs a value"},
        Case{{"normal", "--from", "5", "--to", "6", "--seed", "1", "--content", "/nowhere"}, "no content folder"}}) {
    const ToolRun r = run(runGenerateCommand, c.args);
    EXPECT_EQ(r.exitCode, 2) << c.says;
    EXPECT_THAT(r.err, HasSubstr(c.says));
  }
  // Settings that are not there fail the run without writing anything.
  const ToolRun r = run(runGenerateCommand, {"normal", "--from", "5", "--to", "6", "--seed", "1", "--settings",
                                             (folder / "none.json").string(), "--out", (folder / "o").string(),
                                             "--content", content.string()});
  // The command line is well formed, so this is 1 and not 2. The output folder must not be made
  // before the settings have been read.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_FALSE(fs::exists(folder / "o"));
}

}  // namespace
