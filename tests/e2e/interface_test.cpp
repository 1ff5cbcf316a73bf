/*
 * Plays scripted sessions and checks which objects, texts, adverts and stored values the trace
 * reports, and when. Small helpers filter the events by kind and name, and tests then compare the
 * resulting lists or times. Tests that need a certain fall or win write a short course into a
 * copied content folder and play it with the same two knives. Script times and expected times
 * belong together: moving a touch or a press also moves the panels and the limits checked against
 * them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "play_helpers.h"

// The interface as a player meets it, played headless and read from the trace: consent, the
// settings' marks, the continue countdown, the pacing of full-screen adverts, the win panel's
// multiplier, the item panel and the skip-level offer.

namespace e2e {
namespace {

// A short knife at 4 s and another at 6.5 s: the second topples the chef off the start platform,
// or onto a finish 20 ahead.
constexpr const char* kIkiKisaBicak = "4.0 touch down\n4.4 touch up\n6.5 touch down\n6.9 touch up\n";

// The distance to the finish decides the result of kIkiKisaBicak: at 90 the chef falls short and
// kaybetmePaneli opens, at 20 he lands on it and kazanmaPaneli opens.
std::vector<Placed> ucurum() { return {{"BaslangicPlatformu", 0}, {"BitisPlatformu", 90}}; }
std::vector<Placed> yakinBitis() { return {{"BaslangicPlatformu", 0}, {"BitisPlatformu", 20}}; }

// Stores the value through the tools program before the game runs. ASSERT_EQ needs a void function
// and returns only from this one, so the calling test goes on after a failure here.
void setText(const RunFolder& f, const std::string& key, const std::string& value) {
  const auto o =
      run(KORVALEN_TOOLS, {"prefs", "--data-dir", f.data().string(), "set", key, "text", value}, f.path("tool.txt"));
  ASSERT_EQ(o.exitCode, 0) << o.output;
}

// Privacy regulation applies to the runs made while it lives.
class Regulation {
 public:
  // Programs started later inherit the variable, so the object must be made before play is called.
  // The destructor removes it again, so that later tests in this process aren't affected.
  Regulation() { ::setenv("KORVALEN_PRIVACY_REGULATION", "1", 1); }
  ~Regulation() { ::unsetenv("KORVALEN_PRIVACY_REGULATION"); }
};

// The visible flags an object took, in order.
std::vector<bool> flags(const std::vector<nlohmann::json>& events, const std::string& name) {
  std::vector<bool> out;
  for (const auto& e : events) {
    if (e["event"] == "ui" && e["name"] == name) out.push_back(e["visible"].get<bool>());
  }
  return out;
}

// Whole events are returned and not just their texts, because callers also compare the times.
std::vector<nlohmann::json> texts(const std::vector<nlohmann::json>& events, const std::string& name) {
  std::vector<nlohmann::json> out;
  for (const auto& e : events) {
    if (e["event"] == "text" && e["name"] == name) out.push_back(e);
  }
  return out;
}

// Gives -1 when no advert was shown, which can't be mistaken for a time in the run.
double firstAdvert(const std::vector<nlohmann::json>& events) {
  for (const auto& e : events)
    if (e["event"] == "ad" && e["op"] == "interstitial_show") return e["t"].get<double>();
  return -1;
}

// The comparison is a bool, so each matching event adds 1 and any other adds 0.
int adverts(const std::vector<nlohmann::json>& events, const std::string& op) {
  int n = 0;
  for (const auto& e : events) n += e["event"] == "ad" && e["op"] == op;
  return n;
}

TEST(Interface, EveryObjectTheControllerAndIndicatorNameIsInTheGameScene) {
  RunFolder f;
  const auto events = play(f, "", 3);
  // Collects each name the interface reported, visible or not, since a hidden object still counts
  // as present.
  std::set<std::string> names;
  for (const auto& e : events) {
    if (e["event"] == "ui") names.insert(e["name"]);
  }
  const fs::path content = fs::path(KORVALEN_SOURCE_DIR) / "content";
  std::ifstream oyun(content / "scenes/Oyun.json");
  std::ifstream gosterge(content / "prefabs/ui/LevelGostege.json");
  std::vector<nlohmann::json> bindings;
  // The last argument makes the parser accept comments in the JSON.
  const auto scene = nlohmann::json::parse(oyun, nullptr, true, true);
  for (const auto& o : scene["objects"]) {
    if (o.value("name", "") == "UIYonetimi") bindings.push_back(o["components"][0]);
  }
  // Components are picked by position, the first of UIYonetimi and the second of the prefab, so
  // reordering them in the content would make this test read the wrong one.
  bindings.push_back(nlohmann::json::parse(gosterge, nullptr, true, true)["components"][1]);
  // Exactly two means UIYonetimi was found once in the scene.
  ASSERT_EQ(bindings.size(), 2u);
  int checked = 0;
  for (const auto& b : bindings) {
    for (const auto& [field, value] : b.items()) {
      if (field == "type" || !value.is_string()) continue;
      const std::string path = value;
      // The cameras are not interface objects; a slash path names its last part.
      if (field == "oyunKamerasi" || field == "satinAlmaKamerasi") continue;
      // With no slash rfind returns npos, and npos + 1 wraps to 0, so the whole path is the name;
      // "Panel/sayacYazi" gives "sayacYazi".
      const std::string name = path.substr(path.rfind('/') + 1);
      EXPECT_TRUE(names.contains(name)) << field << " names '" << path << "', which the interface never reported";
      ++checked;
    }
  }
  // Guards against passing with nearly nothing checked, for instance if the fields stopped being
  // strings.
  EXPECT_GT(checked, 40);
}

// The operation is both the button pressed in the script and the test's name; consent is the
// number expected in the store.
struct Answer {
  const char* operation;
  int consent;
};
void PrintTo(const Answer& a, std::ostream* os) { *os << a.operation; }
class Consent : public ::testing::TestWithParam<Answer> {};

TEST_P(Consent, IsAskedOnTheFirstRunUnderRegulationAndNeverAgain) {
  // Lives through both runs, so the second is under regulation too and only the stored answer can
  // keep the question away.
  const Regulation regulation;
  RunFolder f;
  const auto first = play(f, std::string("4 press ") + GetParam().operation + "\n", 5);
  EXPECT_EQ(flags(first, "sozlesmePanel"), (std::vector<bool>{true, false}))
      << "asked when the game scene opens, gone with the answer";
  EXPECT_EQ(flags(after(first, 2.6), "sabitPanel"), (std::vector<bool>{true}));
  EXPECT_EQ(flags(after(first, 2.6), "acilisPaneli"), (std::vector<bool>{true}));
  EXPECT_EQ(lastStored(first, "gizlilik_izin_durumu"), GetParam().consent);
  EXPECT_EQ(lastStored(first, "gizlilik_kayıtlı"), "evet");

  const auto second = play(f, "", 4);
  EXPECT_EQ(shown(second, "sozlesmePanel"), 0);
  EXPECT_EQ(shown(second, "acilisPaneli"), 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, Consent, ::testing::Values(Answer{"OnayVerildi", 1}, Answer{"Reddedildi", 0}),
                         [](const auto& info) { return std::string(info.param.operation); });

TEST(Interface, WithoutRegulationTheQuestionIsNeverAsked) {
  RunFolder f;
  const auto events = play(f, kIkiKisaBicak, 5);
  EXPECT_EQ(shown(events, "sozlesmePanel"), 0);
  EXPECT_NE(timeOf(events, "knife", "spawn"), -1) << "the first touch starts play";
  EXPECT_EQ(flags(events, "acilisPaneli"), (std::vector<bool>{true, false}));
}

TEST(Interface, SoundOffAtStartShowsItsMarkFromTheFirstFrameAndTwoTogglesLeaveItSo) {
  RunFolder f;
  setText(f, "Ses", "Kapalı");
  // The first press opens the settings panel, the next turns sound on and the last turns it off
  // again.
  const auto events = play(f, "3.5 press AyarlarPaneliAcKapat\n4 press SesAcKapat\n4.5 press SesAcKapat\n", 5);
  // The mark lives in the settings panel: set when the scene starts, it is seen with the panel.
  EXPECT_EQ(flags(events, "sesKapaliGrafik"), (std::vector<bool>{false, true, false, true}));
  EXPECT_EQ(timeShown(events, "sesKapaliGrafik"), timeShown(events, "ayarlarPaneli"));
  EXPECT_EQ(flags(events, "titresimKapaliGrafik"), (std::vector<bool>{false})) << "vibration stays on";
  // The tool wrote the first "Kapalı" before the run, so the trace holds only the two toggles: on,
  // then back to off.
  std::vector<std::string> stored;
  for (const auto& e : events) {
    if (e["event"] == "store" && e["key"] == "Ses") stored.push_back(e["value"]);
  }
  EXPECT_EQ(stored, (std::vector<std::string>{"Açık", "Kapalı"}));
}

TEST(Interface, TheContinueCountdownShowsFiveToOneAndTheRefusalAfterTwoSeconds) {
  RunFolder f;
  copyContent(f);
  writeLevel(f, 1, ucurum());
  const auto events =
      play(f, std::string("3 ad rewarded ready\n") + kIkiKisaBicak, 17, {"--content", f.path("content").string()});
  const double panel = timeShown(events, "kaybetmePaneli");
  ASSERT_GT(panel, 0);
  EXPECT_EQ(clipCount(events, "zaman"), 1) << "the ticking";
  std::vector<std::string> seconds;
  std::vector<double> when;
  // The moment the advert offer disappears. If it never does, -1 makes the loop below stop at
  // once, and the empty list fails the comparison.
  const double gone = [&] {
    for (const auto& e : after(events, panel))
      if (e["event"] == "ui" && e["name"] == "kaybetmeReklamBolumu" && e["visible"] == false)
        return e["t"].get<double>();
    return -1.0;
  }();
  // Starting 0.01 s early keeps the "5" that is set in the same frame as the panel.
  for (const auto& e : texts(after(events, panel - 0.01), "sayacYazi")) {
    if (e["t"].get<double>() >= gone) break;
    seconds.push_back(e["text"]);
    when.push_back(e["t"]);
  }
  EXPECT_EQ(seconds, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
  // Five numbers give four gaps of one second, and the offer goes one second after the "1", 5 s
  // after the panel. The 0.03 leaves room for events falling on frame boundaries.
  for (size_t i = 1; i < when.size(); ++i) EXPECT_NEAR(when[i] - when[i - 1], 1.0, 0.03);
  EXPECT_NEAR(timeShown(after(events, panel), "hayirDugme") - panel, 2.0, 0.03);
  EXPECT_NEAR(gone - panel, 5.0, 0.03);
  EXPECT_NEAR(timeShown(after(events, panel), "kaybetmeTekrarOynaBolumu"), gone, 0.001);
  const auto end = lastStored(events, "GeriSayım");
  // lastStored may give a value that isn't text, and get would then throw, so the type is asserted
  // first.
  ASSERT_TRUE(end.is_string());
  EXPECT_EQ(end.get<std::string>().front(), '-') << "a time on the local clock";
}

// Attempts on a course that ends in a fall, each left by the replay button.
std::string falls(int attempts) {
  std::string script = "0.5 ad interstitial ready\n";
  for (int i = 0; i < attempts; ++i) {
    // Attempts are 8 s apart. The first touches at 4.0 and 6.5 and presses replay at 11.0; the
    // second touches at 12.0, one second after that press, and leaves at 19.0.
    const double t = 8.0 * i;
    script += fmt::format(
        "{:.1f} touch down\n{:.1f} touch up\n{:.1f} touch down\n{:.1f} touch up\n{:.1f} press "
        "KaybetmeYenidenOyna\n",
        t + 4.0, t + 4.4, t + 6.5, t + 6.9, t + 11.0);
  }
  return script;
}

struct Pacing {
  int spacing;   // "ReklamSıklık"
  int expected;  // full-screen adverts over six panels left
  double first;  // the panel after which the first one shows, from 1
};
void PrintTo(const Pacing& p, std::ostream* os) { *os << "spacing " << p.spacing; }
class AdvertPacing : public ::testing::TestWithParam<Pacing> {};

TEST_P(AdvertPacing, CountsResultPanelsLeftWithoutAWatchedVideo) {
  RunFolder f;
  copyContent(f);
  writeLevel(f, 1, ucurum());
  setPref(f, "ReklamSıklık", GetParam().spacing);
  // The sixth attempt is left at 8 x 5 + 11 = 51 s, and the run lasts until 51.5 so that an advert
  // after it is still traced.
  const auto events = play(f, falls(6), 8.0 * 5 + 11.5, {"--content", f.path("content").string()});
  // The expected counts assume six panels, so a course that ended otherwise stops the test here.
  ASSERT_EQ(shown(events, "kaybetmePaneli"), 6) << ::testing::PrintToString(story(events));
  EXPECT_EQ(adverts(events, "interstitial_show"), GetParam().expected);
  // Turns a panel number into the time of its replay press: panel 1 gives 11 s, panel 6 gives 11 +
  // 8 x 5 = 51 s.
  EXPECT_NEAR(firstAdvert(events), 11.0 + 8.0 * (GetParam().first - 1), 0.05);
}

// With a spacing of 5, five panels pass without an advert and the sixth brings one; with 0 each of
// the six brings one.
INSTANTIATE_TEST_SUITE_P(Spacings, AdvertPacing, ::testing::Values(Pacing{5, 1, 6}, Pacing{0, 6, 1}),
                         [](const auto& info) { return "Spacing" + std::to_string(info.param.spacing); });

// The win panel's multiplier: taken and watched, its coins bring the level's gold times the
// multiplier (rounded down to 10) and the next level counts no panel; refused, it counts one.
struct Multiplier {
  const char* name;
  const char* script;
  bool watched;
};
void PrintTo(const Multiplier& m, std::ostream* os) { *os << m.name; }
class WinMultiplier : public ::testing::TestWithParam<Multiplier> {};

// A spacing of 0 makes one counted panel enough for an advert, so the advert count tells directly
// whether this panel was counted.
TEST_P(WinMultiplier, PaysInCoinsWhenWatchedAndCountsTowardsAdvertsWhenNot) {
  RunFolder f;
  copyContent(f);
  writeLevel(f, 1, yakinBitis());
  setPref(f, "ReklamSıklık", 0);
  const auto events =
      play(f, std::string("0.5 ad interstitial ready\n3 ad rewarded ready\n") + kIkiKisaBicak + GetParam().script, 17,
           {"--content", f.path("content").string()});
  const double panel = timeShown(events, "kazanmaPaneli");
  ASSERT_GT(panel, 0) << ::testing::PrintToString(story(events));
  EXPECT_EQ(shown(events, "puanKatlamaPaneli"), 1) << "gold earned and a video ready";
  EXPECT_NEAR(timeShown(events, "noThanksDugme") - panel, 3.0, 0.05);
  // The gold of the level as the panel opened; the next level starts from 0 again.
  std::string earned;
  // The text changes as gold is earned, so the last value up to the panel's opening is kept.
  for (const auto& e : texts(events, "LevelPuanYazi"))
    if (e["t"].get<double>() <= panel) earned = e["text"];
  const int won = std::stoi(earned);
  const int balance = lastStored(events, "Altın").get<int>();
  if (GetParam().watched) {
    // The multiplier under the pointer when the button was pressed.
    std::string shownFactor;
    // 11.0 is the time of the PuanVer press in the Watched row, and the two have to change
    // together.
    for (const auto& e : texts(events, "puanKatlaYazi"))
      if (e["t"].get<double>() <= 11.0) shownFactor = e["text"];
    const int factor = std::stoi(shownFactor);
    // Integer division rounds the bonus down. With 55 gold and a factor of 3, 165 / 10 gives 16,
    // so 160 is added to the 55 and the balance is 215.
    EXPECT_EQ(balance, won + 10 * (won * factor / 10)) << won << " x " << factor;
    EXPECT_EQ(adverts(events, "interstitial_show"), 0);
  } else {
    EXPECT_EQ(balance, won);
    EXPECT_EQ(adverts(events, "interstitial_show"), 1);
  }
  EXPECT_EQ(count(after(events, 16.5), "level"), 1) << "the next level starts";
}

// Both rows press SonrakiBolum at 16.5, which is where the search for the next level begins; the
// run ends at 17.
INSTANTIATE_TEST_SUITE_P(
    Ways, WinMultiplier,
    ::testing::Values(Multiplier{"Watched", "11.0 press PuanVer\n11.5 ad rewarded complete\n16.5 press SonrakiBolum\n",
                                 true},
                      Multiplier{"Refused", "13.5 press PuanKatlamaReddedildi\n16.5 press SonrakiBolum\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Interface, AWinWithNoGoldOffersNoMultiplierEvenWithAVideoReady) {
  RunFolder f;
  copyContent(f);
  writeLevel(f, 1, yakinBitis());
  // A finish worth nothing.
  const auto finish = f.path("content/prefabs/BitisPlatformu.json");
  // The old text is read before write replaces the file. Only the copied prefab changes, and every
  // "puan" number in it becomes 0.
  f.write("content/prefabs/BitisPlatformu.json",
          std::regex_replace(readText(finish), std::regex(R"("puan": *\d+)"), R"("puan": 0)"));
  const auto events =
      play(f, std::string("3 ad rewarded ready\n") + kIkiKisaBicak, 11, {"--content", f.path("content").string()});
  ASSERT_GT(timeShown(events, "kazanmaPaneli"), 0) << ::testing::PrintToString(story(events));
  EXPECT_EQ(texts(events, "LevelPuanYazi").back()["text"], "0");
  EXPECT_EQ(shown(events, "puanKatlamaPaneli"), 0);
  EXPECT_EQ(shown(after(events, timeShown(events, "kazanmaPaneli") - 0.01), "sonrakiBolumPaneli"), 1);
}

TEST(Interface, ALevelThatUnlocksAKnifeAndASkinOffersTheKnifeAndUsesIt) {
  RunFolder f;
  copyContent(f);
  // The stored level and the course must carry the same number, or the game would play a different
  // level.
  setLevel(f, 2);
  writeLevel(f, 2, yakinBitis());
  const auto events = play(f, std::string(kIkiKisaBicak) + "11.0 press SonrakiBolum\n12.5 press ItemKullan\n", 13,
                           {"--content", f.path("content").string()});
  ASSERT_GT(timeShown(events, "kazanmaPaneli"), 0) << ::testing::PrintToString(story(events));
  EXPECT_NEAR(timeShown(events, "itemPaneli"), 11.0, 0.05);
  // Only values stored from 11 s on count, so defaults written at the start can't pass for the
  // player's choice.
  const auto knife = lastStored(after(events, 11), "SecilmişBıcak");
  EXPECT_TRUE(knife.is_number()) << "the knife is equipped";
  EXPECT_TRUE(lastStored(after(events, 11), "SecilmişModel").is_null()) << "the skin is not offered";
  EXPECT_EQ(count(after(events, 12), "level"), 1) << "then the next level";
}

TEST(Interface, AWatchedSkipVideoCompletesTheLevelAndADismissedOneResumesPlay) {
  RunFolder f;
  // The video completes the level without the chef reaching the finish, so the level number rises
  // while no finish event is traced.
  const auto skipped =
      play(f, "3 ad rewarded ready\n4.0 press GostergelerBolumAtlaTiklandi\n4.5 ad rewarded complete\n", 6);
  EXPECT_EQ(lastStored(skipped, "BölümNo"), 2);
  EXPECT_EQ(lastStored(skipped, "IzlenenReklam"), 1);
  EXPECT_EQ(count(after(skipped, 4), "level"), 1) << "the scene reloads into level 2";
  EXPECT_EQ(count(skipped, "finish"), 0);

  // A separate folder is needed because the first run leaves level 2 in its store, while this one
  // has to begin at level 1.
  RunFolder g;
  const auto resumed = play(g,
                            "3 ad rewarded ready\n4.0 press GostergelerBolumAtlaTiklandi\n4.5 ad rewarded dismiss\n5.0 "
                            "touch down\n5.4 touch up\n",
                            6);
  EXPECT_EQ(lastStored(resumed, "BölümNo"), 1);
  EXPECT_NEAR(timeOf(resumed, "knife", "spawn"), 5.0, 0.05) << "play goes on";
}

}  // namespace
}  // namespace e2e
