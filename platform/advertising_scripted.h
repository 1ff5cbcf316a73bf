#pragma once

#include "platform/advertising.h"

namespace engine::harness {
class Trace;
}

namespace platform {

// The advertising service of a scripted run. What the network has to offer is set by the run's
// input (the harness script's `ad ...` lines, or a test), and everything it puts on or takes off
// the screen is written to the trace as `ad` {op}: banner_show, banner_hide, interstitial_show,
// interstitial_dismiss, rewarded_show, rewarded_complete, rewarded_dismiss. Loads are answered at once from what is on
// offer; a full-screen advert closes as soon as it has shown.
class ScriptedAdvertising final : public Advertising {
 public:
  // `regulationApplies` is what the service reports about privacy regulation once started.
  explicit ScriptedAdvertising(engine::harness::Trace& trace, bool regulationApplies = false)
      : trace_(trace), regulationApplies_(regulationApplies) {}

  // The network side.
  // A banner is on offer from now on; one asked for loads at once.
  void bannerLoaded();
  // Whether full-screen adverts and rewarded videos are on offer: with one on offer, a load
  // asked for (or one already asked for) is ready at once.
  void setInterstitialReady(bool ready);
  void setRewardedReady(bool ready);
  // The video on screen was watched to the end, or dismissed; ignored with none on screen.
  void rewardedFinished(bool watched);

  void start(const AdvertisingConfig& config) override;
  bool started() const override { return started_; }
  // Tells the regulation report once, on the first frame after the start.
  void update(double seconds) override;
  const AdvertisingConfig& config() const { return config_; }

  void loadBanner(BannerPosition position, bool showWhenLoaded) override;
  bool isBannerLoaded() const override { return bannerLoaded_; }
  void showBanner() override;
  void hideBanner() override;

  void loadInterstitial() override;
  bool isInterstitialReady() const override { return interstitialLoaded_; }
  void showInterstitial() override;

  void loadRewarded() override;
  bool isRewardedReady() const override { return rewardedLoaded_; }
  void showRewarded() override;

 private:
  void tryLoadBanner();
  void tryLoadInterstitial();
  void tryLoadRewarded();

  engine::harness::Trace& trace_;
  bool regulationApplies_;
  AdvertisingConfig config_;
  bool started_ = false;
  bool regulationReported_ = false;

  bool bannerOnOffer_ = false;
  bool bannerAsked_ = false;
  bool bannerLoaded_ = false;
  bool bannerShowWhenLoaded_ = false;

  bool interstitialOnOffer_ = false;
  bool interstitialAsked_ = false;
  bool interstitialLoaded_ = false;

  bool rewardedOnOffer_ = false;
  bool rewardedAsked_ = false;
  bool rewardedLoaded_ = false;
  bool rewardedShowing_ = false;
};

}  // namespace platform
