/*
 * Checks the bridge between the game and an advertising service: its start-up sequence, the stored
 * consent, which object hears about a rewarded video, and what is loaded next. A recording service
 * stands in for the network; it writes down each request and keeps the handlers the bridge sets,
 * so a test can raise events through them. The fixture runs the first frame to start the bridge,
 * and most tests then compare only the calls made after that point. The bridge is reached through
 * static methods, so one instance serves the whole world.
 */
#include "game/services/reklam_yonetimi.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/scene/resources.h"
#include "engine/store/store.h"
#include "game/services/video_alici.h"
#include "game/ui/ui_yonetimi.h"
#include "platform/advertising.h"
#include "tests/support/game_types.h"
#include "tests/support/temp_folder.h"
#include "tests/support/types.h"

namespace game {
namespace {

using Calls = std::vector<std::string>;

// An advertising service that writes down what the bridge asks of it, and raises its events when
// the test says so.
class KayitliServis final : public platform::Advertising {
 public:
  // Requests in the order they arrive. The tests compare this list as a whole, so an extra call
  // fails them just as a missing one does.
  Calls calls;
  platform::AdvertisingConfig config;
  bool hasStarted = false;  // the service has said so
  bool rewardedReady = false;
  bool interstitialReady = false;

  // Does not set `hasStarted`; a test does that itself, so it can also look at the time between
  // the request and the service being up.
  void start(const platform::AdvertisingConfig& c) override {
    config = c;
    calls.push_back("start");
  }
  bool started() const override { return hasStarted; }
  // One handler of each set stands for the whole set: if it is filled, the call counts as
  // listening; if it is empty, as clearing.
  void setBannerEvents(platform::BannerEvents e) override {
    kaydet("banner events", e.loaded, [&] { banner_ = e; });
  }
  void setInterstitialEvents(platform::InterstitialEvents e) override {
    kaydet("interstitial events", e.loaded, [&] { interstitial_ = e; });
  }
  void setRewardedEvents(platform::RewardedEvents e) override {
    kaydet("rewarded events", e.completed, [&] { rewarded_ = e; });
  }
  void setOfferWallEvents(platform::OfferWallEvents e) override {
    kaydet("offer wall events", e.loaded, [&] { offerWall_ = e; });
  }
  void setConsentEvents(platform::ConsentEvents e) override {
    kaydet("consent events", e.regulationApplies, [&] { consent_ = e; });
  }
  // The position and the visibility go into the recorded text, so one string comparison covers
  // both arguments.
  void loadBanner(platform::BannerPosition p, bool show) override {
    calls.push_back(std::string("loadBanner ") + (p == platform::BannerPosition::Bottom ? "bottom" : "elsewhere") +
                    (show ? " shown" : " hidden"));
  }
  // Stays false even after a banner is reported, so the bridge's own flag can only come from the
  // loaded event.
  bool isBannerLoaded() const override { return false; }
  void showBanner() override { calls.push_back("showBanner"); }
  void hideBanner() override { calls.push_back("hideBanner"); }
  void loadInterstitial() override { calls.push_back("loadInterstitial"); }
  bool isInterstitialReady() const override { return interstitialReady; }
  void showInterstitial() override { calls.push_back("showInterstitial"); }
  void loadRewarded() override { calls.push_back("loadRewarded"); }
  bool isRewardedReady() const override { return rewardedReady; }
  void showRewarded() override { calls.push_back("showRewarded"); }
  void appPaused() override { calls.push_back("paused"); }
  void appStopped() override { calls.push_back("stopped"); }
  void appStarted() override { calls.push_back("started"); }
  void appResumed() override { calls.push_back("resumed"); }
  void appDestroyed() override { calls.push_back("destroyed"); }

  // The network's side.
  const platform::BannerEvents& banner() const { return banner_; }
  // These accessors return the handlers the bridge has set; calling one acts as the network
  // raising that event.
  const platform::InterstitialEvents& interstitial() const { return interstitial_; }
  const platform::RewardedEvents& rewarded() const { return rewarded_; }
  const platform::ConsentEvents& consent() const { return consent_; }

  // The calls since the start-up sequence.
  Calls since(size_t from) const { return Calls(calls.begin() + static_cast<long>(from), calls.end()); }

 private:
  // `any` is tested as a bool and `keep` stores the set. Taking both as templates lets one helper
  // serve every kind of event.
  template <typename Handler, typename Keep>
  void kaydet(const char* what, const Handler& any, Keep keep) {
    // Clearing the events, as the bridge does when it goes, is not part of the sequence.
    if (any) calls.push_back(what);
    // Runs for empty sets too, so after clearing, no handler of a bridge that has gone is left
    // here.
    keep();
  }
};

// A receiver of one of the kinds the bridge knows, by its place in their order.
class Alici : public engine::Component, public VideoAlici {
 public:
  // The kind is fixed at construction, so one class can play every receiver. `heard` is only
  // referred to and must outlive the component.
  Alici(Sira sira, std::string ad, Calls& heard) : VideoAlici(sira), ad_(std::move(ad)), heard_(heard) {}
  void VideoSonunaKadarIzlendi() override { heard_.push_back(ad_ + " watched"); }
  void VideoIzlenmedi() override { heard_.push_back(ad_ + " dismissed"); }

 private:
  std::string ad_;
  Calls& heard_;
};

// A component that is not a VideoAlici, for objects on which the bridge finds nobody to tell.
class Sessiz : public engine::Component {};

// The bridge in a world with a store, before its first frame.
class Bridge : public ::testing::Test {
 protected:
  // The services have to be in the world before the bridge's first frame, when it starts the
  // service and uses the stored consent.
  Bridge() {
    world.provide<platform::Advertising>(&ads);
    world.provide<engine::Store>(&store);
  }
  // Clears the world while the service, the store and `heard` still exist. Without this `heard`
  // would go first, as it is declared after the world, and the components refer to it.
  ~Bridge() override { world.clear(); }

  ReklamYonetimi& create(const std::string& name = "ReklamYonetimi") {
    return world.spawn(name).addComponent<ReklamYonetimi>();
  }
  // The bridge after its start-up sequence; later calls are counted from `started`.
  ReklamYonetimi& started() {
    // The bridge does nothing until a frame runs, so this one frame carries the whole start-up
    // sequence. Anything to be read at start-up must be stored before this call.
    ReklamYonetimi& r = create();
    world.frame(1.0 / 60);
    startUp = ads.calls.size();
    return r;
  }
  Alici& receiver(engine::GameObject& o, VideoAlici::Sira sira, const std::string& name) {
    return o.addComponent<Alici>(sira, name, heard);
  }
  // Makes a video available and asks for it on behalf of `o`, the object that is to hear the
  // report. `rewardedReady` stays on afterwards, so later requests in the same test go through as
  // well.
  void watch(engine::GameObject& o) {
    ads.rewardedReady = true;
    ReklamYonetimi::ShowRewardedVideo(o);
  }

  korvalen::test::TempFolder folder;
  // Built from the folder's path, so the folder must stay declared above it.
  engine::Store store{folder.path()};
  KayitliServis ads;
  engine::World world{korvalen::test::noTypes()};
  Calls heard;
  size_t startUp = 0;
};

TEST_F(Bridge, StartsTheServiceWithItsIdentifiersThenListensAndLoadsEveryKind) {
  ReklamYonetimi& r = create();
  // Eight different letters, so two identifiers that were swapped or copied into the wrong field
  // would show in the comparison below.
  r.androidUygulamaKimligi = "a";
  r.iosUygulamaKimligi = "b";
  r.androidBannerKimligi = "c";
  r.iosBannerKimligi = "d";
  r.androidGecisReklamiKimligi = "e";
  r.iosGecisReklamiKimligi = "f";
  r.androidOdulluVideoKimligi = "g";
  r.iosOdulluVideoKimligi = "h";
  EXPECT_TRUE(ads.calls.empty()) << "nothing before the first frame";
  world.frame(1.0 / 60);
  // The second frame shows that the sequence runs once. In the expected list, all handlers are set
  // before the first load, so no early report can be missed.
  world.frame(1.0 / 60);
  EXPECT_EQ(ads.calls, (Calls{"start", "banner events", "interstitial events", "rewarded events", "offer wall events",
                              "consent events", "loadBanner bottom hidden", "loadInterstitial", "loadRewarded"}));
  const auto& c = ads.config;
  EXPECT_EQ((Calls{c.androidAppId, c.iosAppId, c.androidBannerId, c.iosBannerId, c.androidInterstitialId,
                   c.iosInterstitialId, c.androidRewardedId, c.iosRewardedId}),
            (Calls{"a", "b", "c", "d", "e", "f", "g", "h"}));
}

struct ConsentCase {
  const char* name;
  std::optional<std::string> answered;   // "gizlilik_kayıtlı"
  std::optional<int> consent;            // "gizlilik_izin_durumu"
  std::optional<std::string> consented;  // the configuration's consent
  std::optional<std::string> regulated;  // and whether regulation applies
};

void PrintTo(const ConsentCase& c, std::ostream* os) { *os << c.name; }

// Adds the row to the bridge fixture through WithParamInterface, because Bridge is already a Test.
class Consent : public Bridge, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(Consent, ComesFromTheStoredAnswerOnly) {
  const ConsentCase& c = GetParam();
  // Stored before the bridge starts, as the configuration is filled when the service is started. A
  // missing value stays missing in the store rather than being written as zero.
  if (c.answered) store.setString(ReklamYonetimi::gizlilik_kaydi, *c.answered);
  if (c.consent) store.setInt(ReklamYonetimi::gizlilik_izin_durumu, *c.consent);
  started();
  // Both sides are optionals, so an empty one demands that the configuration was left unset, which
  // is different from "0".
  EXPECT_EQ(ads.config.userConsent, c.consented);
  EXPECT_EQ(ads.config.subjectToRegulation, c.regulated);
}

// Only a stored 1 counts as consent; 0, 2 and no value at all give "0". Without the stored answer
// even a 1 is ignored and both settings stay unset.
INSTANTIATE_TEST_SUITE_P(
    StoredKeys, Consent,
    ::testing::Values(ConsentCase{"Accepted", "evet", 1, "1", "1"},
                      // A refusal leaves the user under the rules, not outside them.
                      ConsentCase{"Refused", "evet", 0, "0", "1"},
                      ConsentCase{"AnsweredWithoutAValue", "evet", std::nullopt, "0", "1"},
                      ConsentCase{"AnsweredWithAnOddValue", "evet", 2, "0", "1"},
                      ConsentCase{"NotAnsweredButAValueLeft", std::nullopt, 1, std::nullopt, std::nullopt},
                      ConsentCase{"NothingStored", std::nullopt, std::nullopt, std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The kinds of receiver in the bridge's order, by name.
constexpr std::array<std::pair<VideoAlici::Sira, const char*>, 5> kKinds{{
    {VideoAlici::Sira::VideoIzlePuanKazanDugme, "VideoIzlePuanKazanDugme"},
    {VideoAlici::Sira::PuanSkala, "PuanSkala"},
    {VideoAlici::Sira::Modeller_Satin_Alma_Yonetimi, "Modeller_Satin_Alma_Yonetimi"},
    {VideoAlici::Sira::UIYonetimi, "UIYonetimi"},
    {VideoAlici::Sira::SkipLevel, "SkipLevel"},
}};

class Receivers : public Bridge, public ::testing::WithParamInterface<size_t> {};

// Each kind, on an object that also carries every kind after it (added first) and a component
// that is no receiver, hears a completion and then a dismissal of one video: both, in that order,
// and each report loads the next video.
TEST_P(Receivers, TheFirstKindInTheOrderHearsEveryReport) {
  started();
  engine::GameObject& o = world.spawn("Arayan");
  o.addComponent<Sessiz>();
  // Counts down from the last kind to the tested one. For parameter 3, k takes 4 and then 3, so
  // SkipLevel is added before UIYonetimi. The tested kind always comes last, so choosing by the
  // order of adding would pick the wrong one.
  for (size_t k = kKinds.size(); k-- > GetParam();) receiver(o, kKinds[k].first, kKinds[k].second);
  watch(o);
  ads.rewarded().completed();
  // The completion must not forget the object, or the dismissal that follows would reach nobody.
  ads.rewarded().dismissed();
  const std::string name = kKinds[GetParam()].second;
  EXPECT_EQ(heard, (Calls{name + " watched", name + " dismissed"}));
  // One request to show and two loads, one for each report, although both reports belong to the
  // same video.
  EXPECT_EQ(ads.since(startUp), (Calls{"showRewarded", "loadRewarded", "loadRewarded"}));
}

INSTANTIATE_TEST_SUITE_P(EveryKind, Receivers, ::testing::Range<size_t>(0, kKinds.size()),
                         [](const auto& info) { return std::string(kKinds[info.param].second); });

TEST_F(Bridge, AnObjectWithAScaleAndTheInterfaceControllerTellsTheScaleOnly) {
  started();
  engine::GameObject& o = world.spawn("UIYonetimi");
  UIYonetimi& arayuz = o.addComponent<UIYonetimi>();
  receiver(o, VideoAlici::Sira::PuanSkala, "PuanSkala");
  watch(o);
  ads.rewarded().completed();
  EXPECT_EQ(heard, Calls{"PuanSkala watched"});
  EXPECT_FALSE(arayuz.videoreklamkabuledildi);
  // Alone on its object the interface controller hears it.
  engine::GameObject& yalniz = world.spawn("Arayuz");
  UIYonetimi& tek = yalniz.addComponent<UIYonetimi>();
  watch(yalniz);
  ads.rewarded().completed();
  EXPECT_TRUE(tek.videoreklamkabuledildi);
}

TEST_F(Bridge, TwoRequestsBeforeAReportSendItToTheSecondObject) {
  ReklamYonetimi& r = started();
  engine::GameObject& first = world.spawn("Birinci");
  receiver(first, VideoAlici::Sira::PuanSkala, "first");
  engine::GameObject& second = world.spawn("Ikinci");
  receiver(second, VideoAlici::Sira::SkipLevel, "second");
  watch(first);
  // The bridge remembers a single object, so this request replaces the first one. The only report
  // goes to the second object and the first hears nothing.
  watch(second);
  ads.rewarded().dismissed();
  EXPECT_EQ(heard, Calls{"second dismissed"});
  EXPECT_EQ(r.nesne.get(), &second);
}

TEST_F(Bridge, AReportWithNobodyToTellStillLoadsTheNextVideo) {
  started();
  // Three ways to have nobody to tell: no request made, an object without a receiver, and an
  // object destroyed before the report.
  ads.rewarded().completed();  // no request yet: `nesne` is empty
  engine::GameObject& sessiz = world.spawn("Sessiz");
  sessiz.addComponent<Sessiz>();
  watch(sessiz);
  ads.rewarded().dismissed();
  engine::GameObject& giden = world.spawn("Giden");
  receiver(giden, VideoAlici::Sira::UIYonetimi, "gone");
  watch(giden);
  // Destroyed at once, while the bridge still remembers it as the caller. The report must find
  // that it is gone and not call its receiver.
  world.destroyImmediate(giden);
  ads.rewarded().completed();
  EXPECT_TRUE(heard.empty());
  // The first load has no show before it, since that report came without a request. The other two
  // follow their own shows.
  EXPECT_EQ(ads.since(startUp),
            (Calls{"loadRewarded", "showRewarded", "loadRewarded", "showRewarded", "loadRewarded"}));
}

// One row of the event table: the event to raise on the service and the calls the bridge is
// expected to answer with.
struct EventCase {
  const char* name;
  std::function<void(const KayitliServis&)> raise;
  Calls expected;
};

void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

class Events : public Bridge, public ::testing::WithParamInterface<EventCase> {};

TEST_P(Events, AskForTheNextLoadAtOnce) {
  started();
  // No frame runs between the event and the check, so the next load must be requested inside the
  // handler itself.
  GetParam().raise(ads);
  EXPECT_EQ(ads.since(startUp), GetParam().expected);
}

const Calls kInterstitial{"loadInterstitial"};
const Calls kVideo{"loadRewarded"};

// Loaded events ask for nothing, as an advert is then at hand, and neither do the banner rows. The
// other full-screen and video rows each ask for one load of their own kind. Completion and
// dismissal of a video are covered by the receiver tests.
INSTANTIATE_TEST_SUITE_P(
    Table, Events,
    ::testing::Values(
        EventCase{"BannerFailed", [](const auto& a) { a.banner().failed("no fill"); }, {}},
        EventCase{"BannerClicked", [](const auto& a) { a.banner().clicked("house"); }, {}},
        EventCase{"InterstitialLoaded", [](const auto& a) { a.interstitial().loaded("house", 1.5); }, {}},
        EventCase{"InterstitialFailed", [](const auto& a) { a.interstitial().failed("no fill"); }, kInterstitial},
        EventCase{"InterstitialShown", [](const auto& a) { a.interstitial().shown(); }, kInterstitial},
        EventCase{"InterstitialFailedToShow", [](const auto& a) { a.interstitial().failedToShow("x"); }, kInterstitial},
        EventCase{"InterstitialClicked", [](const auto& a) { a.interstitial().clicked(); }, kInterstitial},
        EventCase{"InterstitialDismissed", [](const auto& a) { a.interstitial().dismissed(); }, kInterstitial},
        EventCase{"InterstitialStatus", [](const auto& a) { a.interstitial().statusChanged("x"); }, kInterstitial},
        EventCase{"VideoLoaded", [](const auto& a) { a.rewarded().loaded(); }, {}},
        EventCase{"VideoFailed", [](const auto& a) { a.rewarded().failed("no fill"); }, kVideo},
        EventCase{"VideoShown", [](const auto& a) { a.rewarded().shown(); }, kVideo},
        EventCase{"VideoFailedToShow", [](const auto& a) { a.rewarded().failedToShow("x"); }, kVideo},
        EventCase{"VideoClicked", [](const auto& a) { a.rewarded().clicked(); }, kVideo},
        EventCase{"VideoStatus", [](const auto& a) { a.rewarded().statusChanged("x"); }, kVideo},
        EventCase{"ConsentRequired", [](const auto& a) { a.consent().required("unknown"); }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bridge, FlagsFollowTheServicesReports) {
  ReklamYonetimi& r = started();
  // The static method already answers before any report has come, and it must agree with the field
  // once one has.
  EXPECT_FALSE(ReklamYonetimi::BannerHazir());
  ads.banner().loaded();
  EXPECT_TRUE(r.bannerHazir);
  EXPECT_TRUE(ReklamYonetimi::BannerHazir());
  ads.consent().regulationApplies(true);
  EXPECT_TRUE(ReklamYonetimi::GizlilikGerekli());
  // A later report overrides an earlier one, so the flag can go back to false and does not stay
  // set.
  ads.consent().regulationApplies(false);
  EXPECT_FALSE(r.gizlilikgerekli);
}

TEST_F(Bridge, AFullScreenAdvertShowsOnlyWhenOneIsReady) {
  started();
  // With nothing ready the request is dropped: it neither reaches the service nor is kept for when
  // an advert is ready, as the single call in the list shows.
  ReklamYonetimi::ShowInterstitial();
  ads.interstitialReady = true;
  ReklamYonetimi::ShowInterstitial();
  EXPECT_EQ(ads.since(startUp), Calls{"showInterstitial"});
}

TEST_F(Bridge, ALaterCopyRemovesItselfAndLeavesTheFirstAsItWas) {
  ReklamYonetimi& first = started();
  engine::GameObject& caller = world.spawn("Arayan");
  // Gives the first bridge a remembered caller, a banner flag and a consent flag, so that a copy
  // overwriting any of them is noticed.
  watch(caller);
  ads.banner().loaded();
  ads.consent().regulationApplies(true);
  const size_t before = ads.calls.size();

  // The copy comes as a scene makes it, from the template.
  engine::Resources resources(korvalen::test::gameTypes(), folder.path());
  // The template names the component by type, so the resources need the full game registry even
  // though this world was built without types.
  resources.instantiate(world, resources.addTemplate("Kopya", nlohmann::json::parse(R"({
    "name": "ReklamYonetimi", "components": [{"type": "ReklamYonetimi"}]})")));
  world.frame(1.0 / 60);
  EXPECT_EQ(world.findObjectsOfType<ReklamYonetimi>().size(), 1u);
  EXPECT_EQ(ReklamYonetimi::Ornek(), &first);
  EXPECT_TRUE(first.bannerHazir);
  EXPECT_TRUE(first.gizlilikgerekli);
  EXPECT_EQ(first.nesne.get(), &caller);
  EXPECT_EQ(ads.since(before), Calls{}) << "the copy neither starts the service nor takes its events";
  // One load and not two: if the copy had taken the events as well, or instead, this report would
  // be answered differently or by an object that is gone.
  ads.rewarded().completed();
  EXPECT_EQ(ads.since(before), Calls{"loadRewarded"});
}

TEST_F(Bridge, PauseAndResumeReachOnlyAStartedServiceButQuittingAlwaysDoes) {
  // Created without a frame, so the service has not even been asked to start. Pause and resume are
  // dropped, while quitting is still passed on.
  create();
  world.sendPause(true);
  world.sendPause(false);
  world.sendQuit();
  EXPECT_EQ(ads.calls, Calls{"destroyed"}) << "before the start-up sequence";

  world.frame(1.0 / 60);
  // Counted from here because the frame above added the whole start-up sequence to the list.
  const size_t afterStart = ads.calls.size();
  world.sendPause(true);
  EXPECT_EQ(ads.since(afterStart), Calls{}) << "the service has not said it has started";

  // From now on the service says it is up. One pause gives two calls, paused then stopped, and one
  // resume gives started then resumed, the reverse order.
  ads.hasStarted = true;
  world.sendPause(true);
  world.sendPause(false);
  world.sendQuit();
  EXPECT_EQ(ads.since(afterStart), (Calls{"paused", "stopped", "started", "resumed", "destroyed"}));
}

TEST(ReklamKimligi, TakesTheHyphenatedHexadecimalFormOnly) {
  EXPECT_TRUE(ReklamYonetimi::kimlikGecerli("0123abcd-4567-89ef-ABCD-0123456789ab"));
  // Each entry breaks one rule: empty, one digit short, one digit too long, a plus in place of a
  // hyphen, a letter beyond f, and a hyphen one place late in a text of the right length.
  for (const char* bad : {"", "0123abcd-4567-89ef-abcd-0123456789a", "0123abcd-4567-89ef-abcd-0123456789abc",
                          "0123abcd+4567-89ef-abcd-0123456789ab", "0123abcg-4567-89ef-abcd-0123456789ab",
                          "0123abcd4-567-89ef-abcd-0123456789ab"}) {
    EXPECT_FALSE(ReklamYonetimi::kimlikGecerli(bad)) << bad;
  }
}

TEST(ReklamKimligi, TheShippedBridgeCarriesEightDistinctValidIdentifiers) {
  std::ifstream in(std::string(KORVALEN_SOURCE_DIR) + "/content/prefabs/servisler/ReklamYonetimi.json");
  // The last two arguments make a malformed file throw and let the parser skip comments in it.
  const auto prefab = nlohmann::json::parse(in, nullptr, true, true);
  // The bridge has to be the first component of the prefab, since its fields are taken from there.
  const auto& fields = prefab["components"][0];
  std::vector<std::string> seen;
  for (const char* key :
       {"androidUygulamaKimligi", "iosUygulamaKimligi", "androidBannerKimligi", "iosBannerKimligi",
        "androidGecisReklamiKimligi", "iosGecisReklamiKimligi", "androidOdulluVideoKimligi", "iosOdulluVideoKimligi"}) {
    // Stops the test on a missing key, because looking one up in a const json object is not
    // allowed.
    ASSERT_TRUE(fields.contains(key)) << key;
    const std::string id = fields[key];
    EXPECT_TRUE(ReklamYonetimi::kimlikGecerli(id)) << key << ": " << id;
    // Compared with the identifiers already read, so a value pasted twice is reported under the
    // second key that carries it.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), id), 0) << key;
    seen.push_back(id);
  }
}

}  // namespace
}  // namespace game
