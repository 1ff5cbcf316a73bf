/*
 * Answers load requests out of what the script has put on offer. Each kind of advert keeps one
 * flag for asked and one for on offer, and its tryLoad step runs when either is set, so request
 * and offer can come in either order. Listeners run inside the call that caused the event, after
 * the flags have changed, so they may ask for the next load from there.
 */
#include "platform/advertising_scripted.h"

#include "engine/harness/trace.h"

namespace platform {

void ScriptedAdvertising::start(const AdvertisingConfig& config) {
  config_ = config;
  started_ = true;
}

void ScriptedAdvertising::update(double /*seconds*/) {
  if (!started_ || regulationReported_) return;
  // Counts as reported even with no listener set: one set after this frame is not told.
  regulationReported_ = true;
  if (consent_.regulationApplies) consent_.regulationApplies(regulationApplies_);
}

void ScriptedAdvertising::bannerLoaded() {
  bannerOnOffer_ = true;
  tryLoadBanner();
}

void ScriptedAdvertising::loadBanner(BannerPosition /*position*/, bool showWhenLoaded) {
  bannerAsked_ = true;
  bannerShowWhenLoaded_ = showWhenLoaded;
  tryLoadBanner();
}

void ScriptedAdvertising::tryLoadBanner() {
  // bannerLoaded_ is never reset, so a loadBanner after the first load neither reports again nor
  // shows the banner.
  if (!bannerAsked_ || !bannerOnOffer_ || bannerLoaded_) return;
  bannerLoaded_ = true;
  if (banner_.loaded) banner_.loaded();
  if (bannerShowWhenLoaded_) showBanner();
}

void ScriptedAdvertising::showBanner() { trace_.ad("banner_show"); }

void ScriptedAdvertising::hideBanner() { trace_.ad("banner_hide"); }

void ScriptedAdvertising::setInterstitialReady(bool ready) {
  interstitialOnOffer_ = ready;
  // Withdrawing the offer drops a loaded advert too. Its request was used up by the load, so a new
  // offer alone does not bring it back.
  if (!ready) interstitialLoaded_ = false;
  tryLoadInterstitial();
}

void ScriptedAdvertising::loadInterstitial() {
  interstitialAsked_ = true;
  tryLoadInterstitial();
}

void ScriptedAdvertising::tryLoadInterstitial() {
  if (!interstitialAsked_ || !interstitialOnOffer_ || interstitialLoaded_) return;
  interstitialAsked_ = false;
  interstitialLoaded_ = true;
  if (interstitial_.loaded) interstitial_.loaded("scripted", 0.0);
}

void ScriptedAdvertising::showInterstitial() {
  if (!interstitialLoaded_) return;
  interstitialLoaded_ = false;
  trace_.ad("interstitial_show");
  if (interstitial_.shown) interstitial_.shown();
  // Nobody is there to close it: it closes at once.
  trace_.ad("interstitial_dismiss");
  if (interstitial_.dismissed) interstitial_.dismissed();
}

void ScriptedAdvertising::setRewardedReady(bool ready) {
  rewardedOnOffer_ = ready;
  if (!ready) rewardedLoaded_ = false;
  tryLoadRewarded();
}

void ScriptedAdvertising::loadRewarded() {
  rewardedAsked_ = true;
  tryLoadRewarded();
}

void ScriptedAdvertising::tryLoadRewarded() {
  // A request made while a video is on screen is kept, and rewardedFinished tries it again.
  if (!rewardedAsked_ || !rewardedOnOffer_ || rewardedLoaded_ || rewardedShowing_) return;
  rewardedAsked_ = false;
  rewardedLoaded_ = true;
  if (rewarded_.loaded) rewarded_.loaded();
}

void ScriptedAdvertising::showRewarded() {
  if (!rewardedLoaded_ || rewardedShowing_) return;
  rewardedLoaded_ = false;
  rewardedShowing_ = true;
  trace_.ad("rewarded_show");
  if (rewarded_.shown) rewarded_.shown();
}

void ScriptedAdvertising::rewardedFinished(bool watched) {
  if (!rewardedShowing_) return;
  rewardedShowing_ = false;
  trace_.ad(watched ? "rewarded_complete" : "rewarded_dismiss");
  if (watched) {
    if (rewarded_.completed) rewarded_.completed();
  } else if (rewarded_.dismissed) {
    rewarded_.dismissed();
  }
  tryLoadRewarded();
}

}  // namespace platform
