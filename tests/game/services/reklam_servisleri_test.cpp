// The two advertising services behind the bridge: the scripted one of headless runs and the
// local one of windowed runs.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "engine/harness/trace.h"
#include "engine/ui/draw_list.h"
#include "platform/advertising_scripted.h"
#include "platform/local_advert.h"
#include "platform/local_advert_screen.h"
#include "tests/support/temp_folder.h"

namespace platform {
namespace {

using Heard = std::vector<std::string>;

// Writes down every event a service raises.
template <class Service>
void listen(Service& s, Heard& heard) {
  // The handlers hold `heard` by reference, so it must live as long as the service may raise
  // events. Arguments are dropped; only the kind and the order of the events are kept.
  BannerEvents b;
  b.loaded = [&] { heard.push_back("banner loaded"); };
  b.clicked = [&](std::string_view) { heard.push_back("banner clicked"); };
  s.setBannerEvents(b);
  InterstitialEvents i;
  i.loaded = [&](std::string_view, double) { heard.push_back("interstitial loaded"); };
  i.shown = [&] { heard.push_back("interstitial shown"); };
  i.clicked = [&] { heard.push_back("interstitial clicked"); };
  i.dismissed = [&] { heard.push_back("interstitial dismissed"); };
  s.setInterstitialEvents(i);
  RewardedEvents r;
  r.loaded = [&] { heard.push_back("video loaded"); };
  r.shown = [&] { heard.push_back("video shown"); };
  r.completed = [&] { heard.push_back("video completed"); };
  r.dismissed = [&] { heard.push_back("video dismissed"); };
  s.setRewardedEvents(r);
  ConsentEvents c;
  c.regulationApplies = [&](bool applies) { heard.push_back(applies ? "regulation applies" : "no regulation"); };
  c.required = [&](std::string_view) { heard.push_back("consent required"); };
  s.setConsentEvents(c);
}

// A trace in a file of its own, read back for its `ad` events.
class AdTrace {
 public:
  // `std::get` throws if the trace could not be opened, so a test never goes on without one.
  AdTrace() : trace(std::get<engine::harness::Trace>(engine::harness::Trace::open(folder_.path() / "t.jsonl"))) {}

  // Reads the file from its start on each call while the trace is still open. Each line is one
  // JSON object, and events other than `ad` are skipped.
  std::vector<std::string> ops() const {
    std::vector<std::string> out;
    std::ifstream in(folder_.path() / "t.jsonl");
    for (std::string line; std::getline(in, line);) {
      const auto e = nlohmann::json::parse(line);
      if (e["event"] == "ad") out.push_back(e["op"]);
    }
    return out;
  }

 private:
  // Declared before the trace because members are built in order: the folder must exist when the
  // trace file is opened, and it goes only after the trace is destroyed.
  korvalen::test::TempFolder folder_;

 public:
  engine::harness::Trace trace;
};

TEST(ScriptedAdverts, LoadWhatTheScriptOffersOnceAskedAndTraceWhatTheyShow) {
  AdTrace traced;
  ScriptedAdvertising ads(traced.trace);
  Heard heard;
  listen(ads, heard);
  ads.start({});
  // Being on offer and being asked for are separate: a video is ready only once both have
  // happened, in whichever order.
  ads.setRewardedReady(true);
  ads.setInterstitialReady(true);
  EXPECT_FALSE(ads.isRewardedReady()) << "nothing was asked for yet";
  ads.loadRewarded();
  ads.loadInterstitial();
  EXPECT_TRUE(ads.isRewardedReady());
  EXPECT_TRUE(ads.isInterstitialReady());
  // A scripted full-screen advert needs no second call to close. Its dismissal is heard before the
  // video that follows is shown.
  ads.showInterstitial();
  ads.showRewarded();
  ads.rewardedFinished(true);
  ads.rewardedFinished(false);  // no video on screen any more
  EXPECT_FALSE(ads.isRewardedReady()) << "the next video was not asked for";
  // The offer made above still stands, so this request loads at once without another
  // setRewardedReady.
  ads.loadRewarded();
  ads.showRewarded();
  // Withdrawing the offer does not take away the video already on screen; its end is still
  // reported as a dismissal.
  ads.setRewardedReady(false);
  ads.rewardedFinished(false);
  EXPECT_FALSE(ads.isRewardedReady()) << "none on offer";
  // Regulation is reported from update, not from start, which puts it last in the list. The second
  // update shows that it is reported once.
  ads.update(0.1);
  ads.update(0.1);
  EXPECT_EQ(heard,
            (Heard{"video loaded", "interstitial loaded", "interstitial shown", "interstitial dismissed", "video shown",
                   "video completed", "video loaded", "video shown", "video dismissed", "no regulation"}));
  EXPECT_EQ(traced.ops(), (std::vector<std::string>{"interstitial_show", "interstitial_dismiss", "rewarded_show",
                                                    "rewarded_complete", "rewarded_show", "rewarded_dismiss"}));
}

TEST(ScriptedAdverts, ABannerOnOfferBeforeItIsAskedForLoadsWhenItIs) {
  AdTrace traced;
  ScriptedAdvertising ads(traced.trace);
  Heard heard;
  listen(ads, heard);
  ads.bannerLoaded();
  EXPECT_FALSE(ads.isBannerLoaded());
  // The offer made before the request is remembered, so the banner loads within this call.
  ads.loadBanner(BannerPosition::Bottom, true);
  EXPECT_TRUE(ads.isBannerLoaded());
  EXPECT_EQ(heard, Heard{"banner loaded"});
  EXPECT_EQ(traced.ops(), std::vector<std::string>{"banner_show"}) << "asked to show once loaded";
}

// A local service on a 540 x 960 screen, started and listened to.
class LocalAdverts : public ::testing::Test {
 protected:
  LocalAdverts() {
    listen(ads, heard);
    ads.start({});
  }
  // Steps of 0.05 s, so wait(1.5) makes 30 updates. The small slack keeps rounding in the sum from
  // adding a 31st.
  void wait(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 0.05) ads.update(0.05);
  }
  void click(glm::vec2 at) {
    ads.pointerDown(at, kScreen);
    ads.pointerUp(at, kScreen);
  }
  static constexpr glm::vec2 kScreen{540, 960};
  static constexpr glm::vec2 kClose{478, 56};  // top right
  static constexpr glm::vec2 kSkip{96, 56};    // top left
  static constexpr glm::vec2 kMiddle{270, 480};

  AdTrace traced;
  // The trace is declared first because the service is built on it. The settings are used below as
  // a load delay of 1.5 s, a video countdown of 5 s, and whether regulation applies.
  LocalAdvertising ads{traced.trace, LocalAdvertSettings{1.5, 5.0, true}};
  Heard heard;
};

TEST_F(LocalAdverts, LoadAfterAShortDelayAndReportRegulationFromTheSetting) {
  ads.loadRewarded();
  ads.loadInterstitial();
  // 1.4 s falls short of the 1.5 s delay, and 0.2 s more passes it. The video was asked for first,
  // yet the full-screen advert reports first, so the order of the requests does not decide the
  // order of the reports.
  wait(1.4);
  EXPECT_FALSE(ads.isRewardedReady());
  wait(0.2);
  EXPECT_TRUE(ads.isRewardedReady());
  EXPECT_TRUE(ads.isInterstitialReady());
  EXPECT_EQ(heard, (Heard{"regulation applies", "consent required", "interstitial loaded", "video loaded"}));

  LocalAdvertising free(traced.trace, LocalAdvertSettings{1.5, 5.0, false});
  Heard told;
  listen(free, told);
  free.start({});
  free.update(0.1);
  EXPECT_EQ(told, Heard{"no regulation"});
}

TEST_F(LocalAdverts, AVideoClosedAfterItsCountdownIsWatchedAndClosedEarlyIsDismissed) {
  ads.loadRewarded();
  wait(1.5);
  ads.showRewarded();
  EXPECT_TRUE(ads.coversScreen());
  EXPECT_FALSE(ads.isRewardedReady()) << "the one on screen is used up";
  wait(3);
  click(kClose);  // the countdown sits there until the end: no close yet
  EXPECT_TRUE(ads.coversScreen());
  EXPECT_TRUE(ads.pointerDown(kMiddle, kScreen)) << "the game under it hears nothing";
  ads.pointerUp(kMiddle, kScreen);
  // Together with the 3 s above this makes 5.1 s, just past the countdown, so the same click on
  // the corner now closes the video and counts as watched.
  wait(2.1);
  click(kClose);
  EXPECT_FALSE(ads.coversScreen());

  ads.loadRewarded();
  wait(1.5);
  ads.showRewarded();
  wait(1);
  // One second in, the other corner closes the video early, which is heard as a dismissal and not
  // as a completion.
  click(kSkip);
  EXPECT_FALSE(ads.coversScreen());
  EXPECT_EQ(heard, (Heard{"regulation applies", "consent required", "video loaded", "video shown", "video completed",
                          "video loaded", "video shown", "video dismissed"}));
  EXPECT_EQ(traced.ops(),
            (std::vector<std::string>{"rewarded_show", "rewarded_complete", "rewarded_show", "rewarded_dismiss"}));
}

TEST_F(LocalAdverts, AFullScreenAdvertClosesByItsButtonAndAClickNeedsPressAndReleaseOnIt) {
  ads.loadInterstitial();
  wait(1.5);
  ads.showInterstitial();
  // The press alone must not close the advert, and the release counts only when it is on the
  // button too.
  ads.pointerDown(kClose, kScreen);
  ads.pointerUp(kMiddle, kScreen);  // slid off: no click
  EXPECT_TRUE(ads.coversScreen());
  click(kClose);
  EXPECT_FALSE(ads.coversScreen());
  EXPECT_EQ(traced.ops(), (std::vector<std::string>{"interstitial_show", "interstitial_dismiss"}));
}

TEST_F(LocalAdverts, TheBannerTakesOnlyClicksOnItsStripAndOnlyWhileShown) {
  // 30 units above the lower edge of the 960 high screen, inside the bottom banner. A false result
  // from pointerDown or pointerUp leaves the event to the game.
  const glm::vec2 strip{270, 930};
  ads.loadBanner(BannerPosition::Bottom, false);
  wait(1.5);
  EXPECT_FALSE(ads.pointerDown(strip, kScreen)) << "loaded but not shown";
  ads.pointerUp(strip, kScreen);
  ads.showBanner();
  // This press belongs to the game, so the release over the strip that follows must not count as a
  // click on the banner.
  EXPECT_FALSE(ads.pointerDown(kMiddle, kScreen));
  EXPECT_FALSE(ads.pointerUp(strip, kScreen)) << "a release of the game's press stays the game's";
  click(strip);
  ads.hideBanner();
  // The banner is hidden by now, so only the click before it appears among the events.
  click(strip);
  EXPECT_EQ(heard, (Heard{"regulation applies", "consent required", "banner loaded", "banner clicked"}));
  EXPECT_EQ(traced.ops(), (std::vector<std::string>{"banner_show", "banner_hide"}));
}

TEST_F(LocalAdverts, ShowNothingUntilLoadedAndDrawOnlyWhatIsUp) {
  engine::ui::DrawList list;
  // Neither request is kept for later: nothing is drawn or traced for an advert that has not
  // loaded.
  ads.showRewarded();
  ads.showBanner();
  ads.draw(list, kScreen);
  EXPECT_TRUE(list.commands().empty());
  EXPECT_TRUE(traced.ops().empty());
  ads.loadBanner(BannerPosition::Bottom, true);
  wait(1.5);
  ads.draw(list, kScreen);
  EXPECT_FALSE(list.commands().empty()) << "shown as soon as loaded";
}

}  // namespace
}  // namespace platform
