#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/advertising.h"
#include "platform/local_advert_screen.h"

namespace engine::harness {
class Trace;
}
namespace engine::ui {
class DrawList;
}

namespace platform {

struct LocalAdvertSettings {
  double loadSeconds = 1.5;   // each advert takes this long to load
  double videoSeconds = 5.0;  // a rewarded video runs this long before it can be closed as watched
  bool regulationApplies = true;

  // The defaults, with regulation off when KORVALEN_PRIVACY_REGULATION is "0".
  static LocalAdvertSettings fromEnvironment();
};

// The advertising service of a windowed run on a desktop: house adverts for the game itself,
// drawn by the game over everything else and used with the mouse. A banner strip at the bottom
// edge, a full-screen advert with a close button, and a rewarded video that counts down its
// seconds before its close button reports it watched; closing it early dismisses it. Loads always
// succeed after a short delay. Shows and closes are written to the trace as the scripted service
// writes them.
class LocalAdvertising final : public Advertising {
 public:
  explicit LocalAdvertising(engine::harness::Trace& trace, LocalAdvertSettings settings = {})
      : trace_(trace), settings_(settings) {}

  void start(const AdvertisingConfig& config) override;
  bool started() const override { return started_; }
  void update(double seconds) override;

  void loadBanner(BannerPosition position, bool showWhenLoaded) override;
  bool isBannerLoaded() const override { return bannerSlot_.phase == Phase::Ready; }
  void showBanner() override;
  void hideBanner() override;

  void loadInterstitial() override;
  bool isInterstitialReady() const override { return interstitialSlot_.phase == Phase::Ready; }
  void showInterstitial() override;

  void loadRewarded() override;
  bool isRewardedReady() const override { return rewardedSlot_.phase == Phase::Ready; }
  void showRewarded() override;

  void appPaused() override { paused_ = true; }
  void appResumed() override { paused_ = false; }

  // The window's side.
  // Looks up the pictures the adverts use, once; `lookUp` gives a texture id, 0 for none.
  void setPictures(const std::function<std::uint32_t(std::string_view)>& lookUp);
  // Whether a full-screen advert or video is up: the game under it gets no input.
  bool coversScreen() const;
  // A finger or the mouse pressed or lifted at `point` (pixels, y down) on a screen of `size`;
  // true when an advert took it.
  bool pointerDown(glm::vec2 point, glm::vec2 size);
  bool pointerUp(glm::vec2 point, glm::vec2 size);
  // Lists what is on screen of the adverts into `out`, on top of what it holds.
  void draw(engine::ui::DrawList& out, glm::vec2 size) const;

 private:
  enum class Phase { Idle, Loading, Ready, Showing };
  struct Slot {
    Phase phase = Phase::Idle;
    double waited = 0.0;  // seconds loading, or on screen
  };

  // What is on screen now, for the drawing and the hit test.
  AdvertView view() const;
  // Moves a slot from loading to ready once it has waited long enough; true when it did.
  bool loadDone(Slot& slot, double seconds) const;
  void press(AdvertButton button);

  Slot bannerSlot_;
  Slot interstitialSlot_;
  Slot rewardedSlot_;
  bool bannerVisible_ = false;
  engine::harness::Trace& trace_;
  LocalAdvertSettings settings_;
  AdvertPictures pictures_;
  bool started_ = false;
  bool regulationReported_ = false;
  bool paused_ = false;
  bool showBannerWhenLoaded_ = false;
  double clock_ = 0.0;  // seconds since start, for the adverts' motion
  AdvertButton pressed_ = AdvertButton::None;
  AdvertisingConfig config_;
};

}  // namespace platform
