#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "play_helpers.h"

// The level solver and the solutions kept with the content: a script it finds wins in the game
// itself, a course that cannot be finished is reported as such, and every shipped level has a
// solution that wins.

namespace e2e {
namespace {

const fs::path kContent = fs::path(KORVALEN_SOURCE_DIR) / "content";

// A solution is played as its header says: seed 1, and the clock the play helpers set too.
std::vector<nlohmann::json> playSolution(const RunFolder& f, const std::string& script, int level) {
  setLevel(f, level);
  return playWithSeed(f, script, 90, 1);
}

class SolverFinds : public ::testing::TestWithParam<int> {};

TEST_P(SolverFinds, AScriptThatWinsInTheGame) {
  const int level = GetParam();
  RunFolder f;
  const auto o =
      run(KORVALEN_TOOLS,
          {"level", "solve", std::to_string(level), "--out", f.path("found.txt").string(), "--jobs", "3", "--quiet"},
          f.path("solve.txt"));
  ASSERT_EQ(o.exitCode, 0) << o.output;
  EXPECT_NE(o.output.find("solved in"), std::string::npos) << o.output;
  const auto events = playSolution(f, readText(f.path("found.txt")), level);
  EXPECT_EQ(shown(events, "kazanmaPaneli"), 1) << ::testing::PrintToString(story(events));
  EXPECT_EQ(shown(events, "kaybetmePaneli"), 0);
}

INSTANTIATE_TEST_SUITE_P(FirstLevels, SolverFinds, ::testing::Values(1, 2, 3, 4),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

TEST(Solver, ReportsACourseWithAGapNoChefCrossesAsUnsolved) {
  RunFolder f;
  // The start, then nothing for 150 units before the finish.
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?><BolumXML><BolumNesneleri>";
  for (auto [name, x] : {std::pair{"BaslangicPlatformu", 0}, std::pair{"BitisPlatformu", 150}}) {
    xml += fmt::format(
        R"(<BolumNesnesi Isim="{}"><Ebeveyn>Platformlar</Ebeveyn><PozX>{}</PozX><PozY>0</PozY><PozZ>0</PozZ>)"
        R"(<RotX>0</RotX><RotY>0</RotY><RotZ>0</RotZ><SkalaX>1</SkalaX><SkalaY>1</SkalaY><SkalaZ>1</SkalaZ></BolumNesnesi>)",
        name, x);
  }
  const auto file = f.write("Bolum1.xml", xml + "</BolumNesneleri></BolumXML>");
  const auto o = run(KORVALEN_TOOLS,
                     {"level", "solve", file.string(), "--out", f.path("found.txt").string(), "--jobs", "2", "--budget",
                      "300", "--quiet"},
                     f.path("solve.txt"));
  EXPECT_EQ(o.exitCode, 1) << o.output;
  EXPECT_NE(o.output.find("Bolum1: unsolved"), std::string::npos) << o.output;
  EXPECT_FALSE(fs::exists(f.path("found.txt")));
}

int endOfLevels() {
  std::smatch m;
  const std::string scene = readText(kContent / "scenes/Oyun.json");
  return std::regex_search(scene, m, std::regex(R"("sonBolumNo"\s*:\s*(\d+))")) ? std::stoi(m[1].str()) : 0;
}

// A level without a solution does not ship.
TEST(Solutions, EveryShippedLevelHasOne) {
  const int end = endOfLevels();
  ASSERT_GT(end, 1);
  for (int level = 1; level < end; ++level) {
    const fs::path file = kContent / fmt::format("Resources/Cozumler/Bolum{}.txt", level);
    ASSERT_TRUE(fs::is_regular_file(file)) << "level " << level << " ships without a solution";
    EXPECT_NE(readText(file).find("touch down"), std::string::npos) << file;
  }
}

// The kind of a level for the sample: its type by the level-type rule, and for a boss arena the
// lives its monster has (one at level 4, two at 9, three later) and the monsters it places.
std::string kindOf(int level) {
  const bool boss = level == 4 || level == 9 || (level >= 21 && ((level - 21) % 18 == 0 || (level - 27) % 18 == 0));
  const bool bonus = level >= 15 && (level - 15) % 18 == 0;
  if (!boss) return bonus ? "Bonus" : "Normal";
  std::string kind = fmt::format("Boss of {} lives", level == 4 ? 1 : level == 9 ? 2 : 3);
  const std::string xml = readText(kContent / fmt::format("Resources/BolumlerXML/Bolum{}.xml", level));
  const std::regex monster(R"re(Isim="(world/Canavar[^"]*)")re");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), monster); it != std::sregex_iterator(); ++it)
    kind += " " + (*it)[1].str();
  return kind;
}

bool hasWheel(int level) {
  return readText(kContent / fmt::format("Resources/BolumlerXML/Bolum{}.xml", level)).find("platformlar/EngelCark4") !=
         std::string::npos;
}

// Level 1, the first level of every kind (normal, bonus, and each boss arena's monsters), the first
// course with the turning wheel and the last shipped level, replayed in the game.
TEST(Solutions, ASampleOfEveryKindWinsInTheGame) {
  const int end = endOfLevels();
  std::vector<std::string> kinds;
  std::vector<std::string> args{"level", "replay", "--jobs", "4"};
  bool wheel = false;
  for (int level = 1; level < end; ++level) {
    const std::string kind = kindOf(level);
    const bool fresh = std::find(kinds.begin(), kinds.end(), kind) == kinds.end();
    if (fresh) kinds.push_back(kind);
    const bool firstWheel = !wheel && hasWheel(level);
    wheel = wheel || firstWheel;
    if (fresh || firstWheel || level == 1 || level == end - 1) args.push_back(std::to_string(level));
  }
  EXPECT_TRUE(wheel) << "no shipped course has the turning wheel";
  RunFolder f;
  const auto o = run(KORVALEN_TOOLS, args, f.path("replay.txt"));
  EXPECT_EQ(o.exitCode, 0) << o.output;
  EXPECT_NE(o.output.find(", 0 failed"), std::string::npos) << o.output;
}

}  // namespace
}  // namespace e2e
