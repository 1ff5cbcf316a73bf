/*
 * Writes banner and rewarded video changes to the trace and tells the listeners that are set. A
 * rewarded video runs from showRewarded to rewardedFinished; a finish with none showing is
 * dropped, so no show is reported twice.
 */
#include "platform/advertising.h"

#include "engine/harness/trace.h"

namespace platform {

void Advertising::bannerLoaded() {
  bannerLoaded_ = true;
  if (bannerListener_) bannerListener_();
}

void Advertising::showBanner() { trace_.ad("banner_show"); }

void Advertising::hideBanner() { trace_.ad("banner_hide"); }

bool Advertising::showRewarded() {
  if (!rewardedReady_) return false;
  rewardedShowing_ = true;
  trace_.ad("rewarded_show");
  return true;
}

void Advertising::rewardedFinished(bool watched) {
  if (!rewardedShowing_) return;
  rewardedShowing_ = false;
  trace_.ad(watched ? "rewarded_complete" : "rewarded_dismiss");
  if (rewardedListener_) rewardedListener_(watched);
}

}  // namespace platform
