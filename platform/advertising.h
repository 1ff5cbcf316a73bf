#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Where a banner sits on the screen.
enum class BannerPosition { Top, Bottom, Centre };

// What the game hands the advertising service when it starts it. Every field is text; an empty
// optional is a field the game leaves to the service.
struct AdvertisingConfig {
  std::string androidAppId;
  std::string iosAppId;
  std::string androidBannerId;
  std::string iosBannerId;
  std::string androidInterstitialId;
  std::string iosInterstitialId;
  std::string androidRewardedId;
  std::string iosRewardedId;
  std::optional<std::string> userConsent;          // "1" accepted, "0" refused
  std::optional<std::string> subjectToRegulation;  // "1" or "0", beside the consent
};

// The service's events, by the kind of advert they concern. Each runs on the main loop; an empty
// one is not listened to.
struct BannerEvents {
  std::function<void()> loaded;
  std::function<void(std::string_view error)> failed;
  std::function<void(std::string_view network)> clicked;
};

struct InterstitialEvents {
  std::function<void(std::string_view network, double price)> loaded;
  std::function<void(std::string_view error)> failed;
  std::function<void()> shown;
  std::function<void(std::string_view error)> failedToShow;
  std::function<void()> clicked;
  std::function<void()> dismissed;
  std::function<void(std::string_view status)> statusChanged;
};

struct RewardedEvents {
  std::function<void()> loaded;
  std::function<void(std::string_view error)> failed;
  std::function<void()> shown;
  std::function<void(std::string_view error)> failedToShow;
  std::function<void()> clicked;
  std::function<void(std::string_view status)> statusChanged;
  // Watched to the end; dismissed before the end. A service may report both for one video.
  std::function<void()> completed;
  std::function<void()> dismissed;
};

// The offer wall and the virtual currency it pays in.
struct OfferWallEvents {
  std::function<void()> loaded;
  std::function<void(std::string_view error)> failed;
  std::function<void()> dismissed;
  std::function<void(std::string_view network, std::string_view currency, double amount)> currencySpent;
};

struct ConsentEvents {
  // The service wants the user's consent; `status` is its own word for where it stands.
  std::function<void(std::string_view status)> required;
  // Whether privacy regulation applies to this user.
  std::function<void(bool applies)> regulationApplies;
};

// The advertising mediation service: started once with a configuration, it loads and shows a
// banner, full-screen adverts, rewarded videos and an offer wall, and reports back through the
// events above. Every call and every event runs on the main loop.
class Advertising {
 public:
  virtual ~Advertising() = default;

  virtual void start(const AdvertisingConfig& config) = 0;
  // Whether the service has reported that it has started.
  virtual bool started() const = 0;
  // Runs once a frame on the main loop with the frame's unscaled seconds: the service's own work.
  virtual void update(double /*seconds*/) {}

  virtual void setBannerEvents(BannerEvents events) { banner_ = std::move(events); }
  virtual void setInterstitialEvents(InterstitialEvents events) { interstitial_ = std::move(events); }
  virtual void setRewardedEvents(RewardedEvents events) { rewarded_ = std::move(events); }
  virtual void setOfferWallEvents(OfferWallEvents events) { offerWall_ = std::move(events); }
  virtual void setConsentEvents(ConsentEvents events) { consent_ = std::move(events); }

  // Loads a banner at `position`; it shows as soon as it has loaded when `showWhenLoaded`.
  virtual void loadBanner(BannerPosition position, bool showWhenLoaded) = 0;
  virtual bool isBannerLoaded() const = 0;
  virtual void showBanner() = 0;
  virtual void hideBanner() = 0;

  virtual void loadInterstitial() = 0;
  virtual bool isInterstitialReady() const = 0;
  // Shows the loaded full-screen advert; nothing happens when none is ready.
  virtual void showInterstitial() = 0;

  virtual void loadRewarded() = 0;
  virtual bool isRewardedReady() const = 0;
  // Shows the loaded rewarded video; nothing happens when none is ready.
  virtual void showRewarded() = 0;

  virtual void loadOfferWall() {}
  virtual bool isOfferWallReady() const { return false; }
  virtual void showOfferWall() {}
  virtual void spendVirtualCurrency() {}
  // The service's own screen for checking its placements.
  virtual void startTestSuite(std::string_view /*bannerId*/, std::string_view /*interstitialId*/,
                              std::string_view /*rewardedId*/) {}

  // The app's life: paused, then stopped, when it goes to the background; started, then resumed,
  // when it comes back; destroyed when it quits.
  virtual void appPaused() {}
  virtual void appStopped() {}
  virtual void appStarted() {}
  virtual void appResumed() {}
  virtual void appDestroyed() {}

 protected:
  BannerEvents banner_;
  InterstitialEvents interstitial_;
  RewardedEvents rewarded_;
  OfferWallEvents offerWall_;
  ConsentEvents consent_;
};

}  // namespace platform
