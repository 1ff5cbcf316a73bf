/*
 * Plays a few seconds at a chosen stored level and compares what the indicator shows with a table.
 * Events are folded into maps from object name to latest visibility and latest text, so the checks
 * concern the final state and not the path to it. Levels above 4 run on copied content with a
 * course written for that number.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "play_helpers.h"

// The level indicator of the play screen, read from the interface objects the game shows.

namespace e2e {
namespace {

// Expected end state for one level; objects whose state doesn't matter for the case are left out
// of the lists.
struct IndicatorCase {
  int level;
  std::vector<std::string> shown;
  std::vector<std::string> hidden;
  std::map<std::string, std::string> texts;
};

void PrintTo(const IndicatorCase& c, std::ostream* os) { *os << "level " << c.level; }

class Indicator : public ::testing::TestWithParam<IndicatorCase> {};

TEST_P(Indicator, ShowsThisLevelAndWhatComesNext) {
  const IndicatorCase& c = GetParam();
  RunFolder f;
  std::vector<std::string> extra;
  if (c.level > 4) {
    // Past the shipped levels: a short course of its own under that number.
    copyContent(f);
    playLevelsPastTheLast(f);
    writeLevel(f, c.level, {{"BaslangicPlatformu", 0}, {"Platform2", 15}, {"BitisPlatformu", 35}});
    // Without this the game would read its usual content, which lacks the level just written; for
    // levels up to 4 extra stays empty.
    extra = {"--content", f.path("content").string()};
  }
  setLevel(f, c.level);
  const auto events = play(f, "", 3.5, extra);
  std::map<std::string, bool> visible;
  std::map<std::string, std::string> text;
  // Later events overwrite earlier ones, so only the last state of each object remains.
  for (const auto& e : events) {
    if (e["event"] == "ui") visible[e["name"]] = e["visible"];
    if (e["event"] == "text") text[e["name"]] = e["text"];
  }
  // operator[] yields false or an empty string for an absent name, so an object never reported
  // counts as hidden, and an expected "" also matches a text never set.
  for (const auto& name : c.shown) EXPECT_TRUE(visible[name]) << name;
  for (const auto& name : c.hidden) EXPECT_FALSE(visible[name]) << name;
  for (const auto& [name, expected] : c.texts) EXPECT_EQ(text[name], expected) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Levels, Indicator,
    ::testing::Values(
        IndicatorCase{1,
                      {"normalLevelGosterge", "solYazi", "sagYazi", "maviSlider"},
                      {"bossBonusLevelGosterge", "bonusGrafik", "bossGrafik"},
                      {{"solYazi", "1"}, {"sagYazi", "2"}}},
        // Level 4 is a boss level: its icon takes the right number's place.
        IndicatorCase{3, {"normalLevelGosterge", "bossGrafik"}, {"bonusGrafik"}, {{"solYazi", "3"}, {"sagYazi", ""}}},
        IndicatorCase{4,
                      {"bossBonusLevelGosterge", "pembeSlider", "ustBossGrafik"},
                      {"normalLevelGosterge", "yesilSlider", "ustBonusGrafik"},
                      {}},
        IndicatorCase{5, {"normalLevelGosterge"}, {"bonusGrafik", "bossGrafik"}, {{"solYazi", "5"}, {"sagYazi", "6"}}},
        IndicatorCase{14, {"normalLevelGosterge", "bonusGrafik"}, {"bossGrafik"}, {{"solYazi", "14"}, {"sagYazi", ""}}},
        IndicatorCase{15,
                      {"bossBonusLevelGosterge", "yesilSlider", "ustBonusGrafik"},
                      {"normalLevelGosterge", "pembeSlider", "ustBossGrafik"},
                      {}}),
    [](const auto& info) { return "Level" + std::to_string(info.param.level); });

}  // namespace
}  // namespace e2e
