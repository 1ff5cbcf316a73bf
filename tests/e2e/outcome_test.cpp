#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play_helpers.h"

// How an attempt ends and what follows, played headless on small courses of our own.

namespace e2e {
namespace {

// A death zone lying where the chef lands when the level starts.
constexpr const char* kOlumAlani = R"({
  "name": "OlumAlani", "components": [{"type": "Olum"}, {"type": "BoxCollider", "size": [3, 0.4, 3]},
                                     {"type": "BoxRenderer", "size": [3, 0.4, 3]}, {"type": "BolumNesnesi"}, {"type": "DoganNesne"}]
})";

// A short knife at 4 s and another at 6.5 s: the second topples the chef off the start platform.
constexpr const char* kIkiKisaBicak = "4.0 touch down\n4.4 touch up\n6.5 touch down\n6.9 touch up\n";

// The start platform, nothing, and the finish far away.
std::vector<Placed> ucurum(std::vector<Placed> extra = {}) {
  std::vector<Placed> course{{"BaslangicPlatformu", 0}, {"BitisPlatformu", 90}};
  course.insert(course.end(), extra.begin(), extra.end());
  return course;
}

TEST(Outcome, ABoxGroupCutToItsLastCubeGivesOneEmojiTenGoldAndOneCutSound) {
  RunFolder f;
  copyContent(f);
  f.write("content/prefabs/IkiliKutu.json", kIkiliKutu);
  writeLevel(f, 1, ucurum({{"IkiliKutu", 3, 7}}));
  const auto events = play(f, "4.0 touch down\n5.0 touch up\n", 6, {"--content", f.path("content").string()});
  EXPECT_EQ(clipCount(events, "kutu_kesme"), 1);
  EXPECT_EQ(count(events, "vibrate"), 1);
  EXPECT_EQ(clipCount(events, "emoji"), 1) << "one emoji for the group, not one per cube";
  EXPECT_EQ(lastStored(events, "Altın"), 10);
}

TEST(Outcome, CoinsGiveTheirGoldAndVibrateOnlyPastTheThrottle) {
  RunFolder f;
  copyContent(f);
  // Two coins side by side are taken in the same step.
  writeLevel(f, 1, ucurum({{"world/Para", 6, 4}, {"world/Para", 6.2, 4}}));
  const auto events = play(f, "4.0 touch down\n4.4 touch up\n", 6, {"--content", f.path("content").string()});
  EXPECT_EQ(clipCount(events, "para"), 2);
  EXPECT_EQ(count(events, "vibrate"), 1);
  EXPECT_EQ(lastStored(events, "Altın"), 2);
}

TEST(Outcome, AFallOpensOneLosePanelAndAReplayKeepsTheBalance) {
  RunFolder f;
  copyContent(f);
  setPref(f, "Altın", 50);
  writeLevel(f, 1, ucurum({{"world/Para", 6, 4}}));
  const std::string script =
      std::string(kIkiKisaBicak) + "11.5 press KaybetmeYenidenOyna\n13.5 touch down\n13.9 touch up\n";
  const auto events = play(f, script, 16, {"--content", f.path("content").string()});
  ASSERT_EQ(count(events, "death"), 1) << ::testing::PrintToString(story(events));
  EXPECT_EQ(shown(events, "kaybetmePaneli"), 1);
  EXPECT_NEAR(timeShown(events, "kaybetmePaneli") - timeOf(events, "death"), 1.0, 0.02);
  // The replay: the won gold starts again from 0, the balance keeps the coin, and the coin is
  // back on the course to be taken again.
  const auto replay = after(events, 11);
  std::vector<std::string> texts;
  for (const auto& e : replay) {
    if (e["event"] == "text" && e["name"] == "LevelPuanYazi") texts.push_back(e["text"]);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"0", "1"}));
  std::vector<int> balances;
  for (const auto& e : events) {
    if (e["event"] == "store" && e["key"] == "Altın") balances.push_back(e["value"]);
  }
  EXPECT_EQ(balances, (std::vector<int>{51, 52}));
}

TEST(Outcome, ADeathZoneCatchesAChefWithoutAKnifeOnceAndTouchesStopStartingKnives) {
  RunFolder f;
  copyContent(f);
  f.write("content/prefabs/OlumAlani.json", kOlumAlani);
  writeLevel(f, 1, ucurum({{"OlumAlani", 3, 0.2}}));
  const auto events = play(f, "4.5 touch down\n4.9 touch up\n", 6, {"--content", f.path("content").string()});
  EXPECT_EQ(count(events, "capture"), 1);
  EXPECT_EQ(count(events, "death"), 0);
  EXPECT_EQ(clipCount(events, "yakalanma"), 1);
  EXPECT_EQ(shown(events, "kaybetmePaneli"), 1);
  EXPECT_EQ(timeOf(events, "knife", "spawn"), -1) << "touches are off once the chef is caught";
}

TEST(Outcome, AContinueAfterAWatchedVideoPutsTheChefOnTheBlocksAheadAndCountsTheVideo) {
  RunFolder f;
  copyContent(f);
  writeLevel(f, 1, ucurum());
  const std::string script = std::string("3 ad rewarded ready\n") + kIkiKisaBicak +
                             "11.0 press ReklamIzleDevamEt\n11.5 ad rewarded complete\n";
  const auto events = play(f, script, 14, {"--content", f.path("content").string()});
  ASSERT_EQ(count(events, "death"), 1);
  EXPECT_EQ(shown(events, "kaybetmeReklamBolumu"), 1) << "the continue offer shows while a video is ready";
  EXPECT_EQ(lastStored(events, "IzlenenReklam"), 1);
  // The next intact block after the start platform is the finish platform's first: the chef is
  // put down there and finishes.
  const auto resumed = after(events, 11);
  EXPECT_EQ(count(resumed, "finish"), 1) << ::testing::PrintToString(story(events));
  EXPECT_EQ(count(resumed, "death"), 0);
}

TEST(Outcome, ADismissedContinueVideoLeavesOnlyThePlayAgainButton) {
  RunFolder f;
  copyContent(f);
  writeLevel(f, 1, ucurum());
  const std::string script =
      std::string("3 ad rewarded ready\n") + kIkiKisaBicak + "11.0 press ReklamIzleDevamEt\n11.5 ad rewarded dismiss\n";
  const auto events = play(f, script, 13, {"--content", f.path("content").string()});
  EXPECT_EQ(lastStored(events, "IzlenenReklam"), 0);
  EXPECT_EQ(count(after(events, 11), "finish"), 0);
  // While the offer runs the replay section waits; the dismissed video brings it.
  EXPECT_EQ(shown(after(events, 3), "kaybetmeTekrarOynaBolumu"), 1);
  EXPECT_EQ(shown(after(events, 11), "kaybetmeTekrarOynaBolumu"), 1);
  EXPECT_EQ(shown(after(events, 10.5), "kaybetmePaneli"), 0);
}

TEST(Outcome, AFallOnABonusLevelIsAWinWithoutAReplayButton) {
  RunFolder f;
  copyContent(f);
  setLevel(f, 15);
  writeLevel(f, 15, ucurum());
  playLevelsPastTheLast(f);
  const auto events = play(f, kIkiKisaBicak, 11, {"--content", f.path("content").string()});
  ASSERT_EQ(count(events, "death"), 1);
  EXPECT_EQ(lastStored(events, "BölümNo"), 16);
  EXPECT_EQ(shown(events, "kazanmaPaneli"), 1);
  EXPECT_EQ(shown(events, "kaybetmePaneli"), 0);
  EXPECT_EQ(shown(events, "kazanmaTekrarDugme"), 0);
}

TEST(Outcome, WinningAReplayedLevelAgainLeavesTheLevelNumberAndAddsTheGold) {
  RunFolder f;
  copyContent(f);
  writeLevel(f, 1, {{"BaslangicPlatformu", 0}, {"BitisPlatformu", 20}});
  const std::string script = std::string(kIkiKisaBicak) + "12.5 press KazanmaPaneliYenidenOyna\n" +
                             "14.0 touch down\n14.4 touch up\n16.5 touch down\n16.9 touch up\n";
  const auto events = play(f, script, 20, {"--content", f.path("content").string()});
  ASSERT_EQ(count(events, "finish"), 2) << ::testing::PrintToString(story(events));
  int levelWrites = 0;
  for (const auto& e : events)
    levelWrites += e["event"] == "store" && e["key"] == "BölümNo" && e["t"].get<double>() > 3;
  EXPECT_EQ(levelWrites, 1) << "only the first win advances the level";
  EXPECT_EQ(lastStored(events, "BölümNo"), 2);
  EXPECT_EQ(lastStored(events, "Altın"), 20) << "both wins pay the finish line";
}

}  // namespace
}  // namespace e2e
