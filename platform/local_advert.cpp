/*
 * Runs house adverts on frame time. Each kind has a slot that goes from idle through loading to
 * ready as update() adds up seconds; a full-screen kind goes on to showing, and back to idle when
 * closed. The banner's slot stays ready once loaded, and a separate flag says whether it is
 * visible. Drawing and hit tests both work from view(), and a completed click reaches press(),
 * which closes adverts and calls the listeners.
 */
#include "platform/local_advert.h"

#include <cstdlib>
#include <string_view>

#include "engine/harness/trace.h"

namespace platform {
namespace {

constexpr std::string_view kNetwork = "Korvalen";  // the house network

}  // namespace

LocalAdvertSettings LocalAdvertSettings::fromEnvironment() {
  LocalAdvertSettings settings;
  if (const char* value = std::getenv("KORVALEN_PRIVACY_REGULATION")) {
    // Unset keeps the default of true; a value that is set but empty also means true.
    settings.regulationApplies = std::string_view(value) != "0";
  }
  return settings;
}

void LocalAdvertising::start(const AdvertisingConfig& config) {
  config_ = config;
  started_ = true;
}

bool LocalAdvertising::loadDone(Slot& slot, double seconds) const {
  if (slot.phase == Phase::Loading) {
    slot.waited += seconds;
    // True just in the frame that crosses the limit, so loaded is reported once per load. With 1.5
    // seconds to wait and frames of 0.5, that is the third frame.
    if (slot.waited >= settings_.loadSeconds) {
      slot.phase = Phase::Ready;
      return true;
    }
  } else if (slot.phase == Phase::Showing) {
    // The show restarted this count at zero, so it now holds the seconds on screen, which view()
    // passes on.
    slot.waited += seconds;
  }
  return false;
}

void LocalAdvertising::update(double seconds) {
  // No time passes while paused: loads, a running video and the regulation report all wait.
  if (!started_ || paused_) return;
  clock_ += seconds;
  if (!regulationReported_) {
    regulationReported_ = true;
    if (consent_.regulationApplies) consent_.regulationApplies(settings_.regulationApplies);
    // Consent is asked for only when the game passed no earlier answer; a refusal, "0", is an
    // answer too.
    if (settings_.regulationApplies && !config_.userConsent && consent_.required) consent_.required("unknown");
  }
  if (loadDone(bannerSlot_, seconds)) {
    if (banner_.loaded) banner_.loaded();
    // Comes after loadDone has made the slot ready, since showBanner ignores a banner in any other
    // phase.
    if (showBannerWhenLoaded_) showBanner();
  }
  // loadDone stands first in the condition because it also moves the slot's time on; behind the
  // listener check, a slot without a listener would never load.
  if (loadDone(interstitialSlot_, seconds) && interstitial_.loaded) interstitial_.loaded(kNetwork, 0.0);
  if (loadDone(rewardedSlot_, seconds) && rewarded_.loaded) rewarded_.loaded();
}

void LocalAdvertising::loadBanner(BannerPosition /*position*/, bool showWhenLoaded) {
  // Taken over even while a load is under way, so the latest request before the banner is ready
  // decides whether it shows by itself.
  showBannerWhenLoaded_ = showWhenLoaded;
  if (bannerSlot_.phase == Phase::Idle) bannerSlot_ = {Phase::Loading, 0.0};
}

void LocalAdvertising::showBanner() {
  if (bannerSlot_.phase != Phase::Ready || bannerVisible_) return;
  bannerVisible_ = true;
  trace_.ad("banner_show");
}

void LocalAdvertising::hideBanner() {
  if (!bannerVisible_) return;
  bannerVisible_ = false;
  trace_.ad("banner_hide");
}

void LocalAdvertising::loadInterstitial() {
  // A repeated request does not restart the wait, and one made while the advert is ready or
  // showing is dropped, not kept for later.
  if (interstitialSlot_.phase == Phase::Idle) interstitialSlot_ = {Phase::Loading, 0.0};
}

void LocalAdvertising::showInterstitial() {
  // Only one full-screen advert is up at a time. One refused because the other kind is showing
  // stays ready for a later call.
  if (interstitialSlot_.phase != Phase::Ready || coversScreen()) return;
  interstitialSlot_ = {Phase::Showing, 0.0};
  trace_.ad("interstitial_show");
  if (interstitial_.shown) interstitial_.shown();
}

void LocalAdvertising::loadRewarded() {
  if (rewardedSlot_.phase == Phase::Idle) rewardedSlot_ = {Phase::Loading, 0.0};
}

void LocalAdvertising::showRewarded() {
  if (rewardedSlot_.phase != Phase::Ready || coversScreen()) return;
  rewardedSlot_ = {Phase::Showing, 0.0};
  trace_.ad("rewarded_show");
  if (rewarded_.shown) rewarded_.shown();
}

void LocalAdvertising::setPictures(const std::function<std::uint32_t(std::string_view)>& lookUp) {
  pictures_.coin = lookUp("coin");
  pictures_.skin = lookUp("skin_1");
  pictures_.knives[0] = lookUp("knife_1");
  pictures_.knives[1] = lookUp("knife_2");
  pictures_.knives[2] = lookUp("knife_3");
  pictures_.star = lookUp("star");
  pictures_.dot = lookUp("dot");
  pictures_.gift = lookUp("gift");
}

bool LocalAdvertising::coversScreen() const {
  return interstitialSlot_.phase == Phase::Showing || rewardedSlot_.phase == Phase::Showing;
}

AdvertView LocalAdvertising::view() const {
  AdvertView v;
  v.banner = bannerVisible_;
  v.videoSeconds = settings_.videoSeconds;
  v.clock = clock_;
  // At most one of the two slots is showing, as both show methods check coversScreen() first, so
  // the order here does not matter.
  if (rewardedSlot_.phase == Phase::Showing) {
    v.full = FullScreenAdvert::Rewarded;
    v.shownSeconds = rewardedSlot_.waited;
  } else if (interstitialSlot_.phase == Phase::Showing) {
    v.full = FullScreenAdvert::Interstitial;
    v.shownSeconds = interstitialSlot_.waited;
  }
  return v;
}

bool LocalAdvertising::pointerDown(glm::vec2 point, glm::vec2 size) {
  pressed_ = advertButtonAt(view(), point, size);
  // A press on the backdrop is taken from the game as well, though press() does nothing with it.
  return pressed_ != AdvertButton::None;
}

bool LocalAdvertising::pointerUp(glm::vec2 point, glm::vec2 size) {
  const AdvertButton down = pressed_;
  pressed_ = AdvertButton::None;
  // The screen is looked at afresh: if another button has come under the pointer since the press,
  // nothing is clicked.
  const AdvertButton up = advertButtonAt(view(), point, size);
  // A click is a press and a release on the same button.
  if (down != AdvertButton::None && down == up) press(up);
  // A release whose press the game had stays the game's.
  return down != AdvertButton::None;
}

void LocalAdvertising::press(AdvertButton button) {
  switch (button) {
    case AdvertButton::Banner:
      if (banner_.clicked) banner_.clicked(kNetwork);
      break;
    case AdvertButton::Action:
      // A click leaves the advert up; only Close or Skip ends it.
      if (interstitialSlot_.phase == Phase::Showing && interstitial_.clicked) interstitial_.clicked();
      if (rewardedSlot_.phase == Phase::Showing && rewarded_.clicked) rewarded_.clicked();
      break;
    case AdvertButton::Close:
    case AdvertButton::Skip:
      if (interstitialSlot_.phase == Phase::Showing) {
        // Freed before the listener runs, so the listener can ask for the next advert at once; a
        // slot still showing would ignore that load. The rewarded slot below keeps the same order.
        interstitialSlot_ = {};
        trace_.ad("interstitial_dismiss");
        if (interstitial_.dismissed) interstitial_.dismissed();
      } else if (rewardedSlot_.phase == Phase::Showing) {
        // Closed once the countdown has run out, the video counts as watched.
        const bool watched = button == AdvertButton::Close;
        rewardedSlot_ = {};
        trace_.ad(watched ? "rewarded_complete" : "rewarded_dismiss");
        if (watched && rewarded_.completed) rewarded_.completed();
        if (!watched && rewarded_.dismissed) rewarded_.dismissed();
      }
      break;
    case AdvertButton::Backdrop:
    case AdvertButton::None: break;
  }
}

void LocalAdvertising::draw(engine::ui::DrawList& out, glm::vec2 size) const {
  drawAdverts(out, view(), pictures_, size);
}

}  // namespace platform
