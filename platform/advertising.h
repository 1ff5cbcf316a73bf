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

 private:
  engine::harness::Trace& trace_;
  bool bannerLoaded_ = false;
  std::function<void()> bannerListener_;
};

}  // namespace platform
