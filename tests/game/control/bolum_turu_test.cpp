#include <gtest/gtest.h>

#include <string_view>

#include "game/common/bolum_turleri.h"

namespace game {
namespace {

// Levels 1 to 60, ten to a line: N normal, B boss, X bonus.
constexpr std::string_view kLevels1To60 =
    "NNNBNNNNBN"
    "NNNNXNNNNN"
    "BNNNNNBNNN"
    "NNXNNNNNBN"
    "NNNNBNNNNN"
    "XNNNNNBNNN";

char letter(BolumTurleri t) { return t == BolumTurleri::Boss ? 'B' : t == BolumTurleri::Bonus ? 'X' : 'N'; }

TEST(BolumTuru, LevelsOneToSixtyFollowTheEighteenLevelPattern) {
  for (int level = 1; level <= 60; ++level) {
    EXPECT_EQ(letter(standartBolumTuru(level)), kLevels1To60[static_cast<size_t>(level - 1)]) << "level " << level;
  }
  // The pattern keeps repeating every 18 levels.
  for (int level = 21; level <= 400; ++level) {
    EXPECT_EQ(standartBolumTuru(level), standartBolumTuru(level + 18)) << "level " << level;
  }
}

TEST(BolumTuru, TheAlternativeSetIsNormalUpToFourThenBoss) {
  for (int level = 1; level <= 4; ++level) EXPECT_EQ(videoBolumTuru(level), BolumTurleri::Normal) << level;
  for (int level = 5; level <= 60; ++level) EXPECT_EQ(videoBolumTuru(level), BolumTurleri::Boss) << level;
}

}  // namespace
}  // namespace game
