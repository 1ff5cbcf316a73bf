#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "game/common/bolum_turleri.h"
#include "game/levels/level_file.h"

// The level files of the content read as data: what kind each one is must agree with the level-type
// rule, from level 1 to the last file without a gap, and play never wraps past the files. Reading 120
// small files keeps this quick; playing them is the solver's job, and only the levels it has proved
// are played (up to the wrap).
namespace game {
namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(KORVALEN_SOURCE_DIR) / "content";

int sonBolumNo() {
  std::ifstream in(kContent / "scenes" / "Oyun.json");
  std::stringstream text;
  text << in.rdbuf();
  std::smatch m;
  const std::string scene = text.str();
  return std::regex_search(scene, m, std::regex(R"("sonBolumNo"\s*:\s*(\d+))")) ? std::stoi(m[1].str()) : 0;
}

// The number of the last level file, with every number below it present.
int lastLevelFile() {
  int n = 0;
  while (fs::exists(kContent / "Resources" / "BolumlerXML" / ("Bolum" + std::to_string(n + 1) + ".xml"))) ++n;
  return n;
}

std::vector<NesneVerileri> shipped(int n) {
  return readLevelFile(kContent / "Resources" / "BolumlerXML" / ("Bolum" + std::to_string(n) + ".xml"))
      .bolumNesneleriListesi;
}

bool isBoss(const NesneVerileri& r) { return r.isim->starts_with("world/Canavar"); }
bool isFinish(const NesneVerileri& r) { return r.isim->starts_with("BitisPlatformu"); }

TEST(ShippedLevels, EveryNumberUpToTheLastFileHasAFileOfItsKind) {
  const int last = lastLevelFile();
  ASSERT_GE(last, 120);
  EXPECT_LE(sonBolumNo() - 1, last) << "play would reach a level with no file";
  for (int n = 1; n <= last; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    const auto records = shipped(n);
    ASSERT_FALSE(records.empty());
    const long bosses = std::ranges::count_if(records, isBoss);
    switch (standartBolumTuru(n)) {
      case BolumTurleri::Boss:
        EXPECT_GE(bosses, 1);
        EXPECT_EQ(std::ranges::count_if(records, isFinish), 0);
        break;
      case BolumTurleri::Bonus:
        EXPECT_EQ(bosses, 0);
        EXPECT_TRUE(isFinish(records.back()));
        for (size_t i = 1; i + 1 < records.size(); ++i) {
          const std::string& name = *records[i].isim;
          EXPECT_TRUE(name.starts_with("platformlar/Para") || name.starts_with("platformlar/Bosluk")) << name;
        }
        break;
      case BolumTurleri::Normal:
        EXPECT_EQ(bosses, 0);
        EXPECT_TRUE(isFinish(records.back())) << "the finish platform is the last record";
        break;
    }
  }
}

// Later levels are longer: more platforms on average in each stretch of thirty normal levels.
TEST(ShippedLevels, GeneratedCoursesGrowLongerWithTheNumber) {
  std::vector<double> lengths;
  for (const auto& [from, to] : {std::pair{5, 30}, std::pair{31, 60}, std::pair{61, 90}, std::pair{91, 120}}) {
    double sum = 0;
    int count = 0;
    for (int n = from; n <= to; ++n) {
      if (standartBolumTuru(n) != BolumTurleri::Normal) continue;
      sum += shipped(n).back().pozX;
      ++count;
    }
    lengths.push_back(sum / count);
  }
  EXPECT_TRUE(std::ranges::is_sorted(lengths))
      << lengths[0] << " " << lengths[1] << " " << lengths[2] << " " << lengths[3];
}

}  // namespace
}  // namespace game
