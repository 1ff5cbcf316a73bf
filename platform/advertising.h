#pragma once

#include <functional>

namespace engine::harness {
class Trace;
}

namespace platform {

// Stand-in for the advertising mediation service. Adverts "load" when the run's input says so
// (the harness script's `ad ... ready` lines), and showing one is written to the trace as an `ad`
// event, so that a headless run shows what a device would have put on screen.
class Advertising {
 public:
  explicit Advertising(engine::harness::Trace& trace) : trace_(trace) {}

  // Service side: a banner has finished loading. Tells the listener, once per load.
  void bannerLoaded();
  bool isBannerLoaded() const { return bannerLoaded_; }

  // Game side: called on the main loop when a banner has loaded. One listener; empty to remove.
  void setBannerListener(std::function<void()> listener) { bannerListener_ = std::move(listener); }

  // Puts the loaded banner at the bottom edge: trace `ad` {op: "banner_show"}.
  void showBanner();
  // Takes the banner off the screen: trace `ad` {op: "banner_hide"}.
  void hideBanner();

  // Service side: whether rewarded videos can be shown from now on (the service loads the next
  // one as soon as one has been shown).
  void setRewardedReady(bool ready) { rewardedReady_ = ready; }
  // Service side: the video on screen was watched to the end, or dismissed. Tells the listener;
  // a report with no video on screen is ignored.
  void rewardedFinished(bool watched);

  bool isRewardedReady() const { return rewardedReady_; }
  // Game side: shows a rewarded video if one is ready (trace `ad` {op: "rewarded_show"}); false,
  // and nothing happens, when none is. The outcome reaches the listener later.
  bool showRewarded();
  void setRewardedListener(std::function<void(bool watched)> listener) { rewardedListener_ = std::move(listener); }

 private:
  engine::harness::Trace& trace_;
  bool bannerLoaded_ = false;
  std::function<void()> bannerListener_;
  bool rewardedReady_ = false;
  bool rewardedShowing_ = false;
  std::function<void(bool)> rewardedListener_;
};

}  // namespace platform
