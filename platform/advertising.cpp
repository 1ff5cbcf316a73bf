#include "platform/advertising.h"

#include "engine/harness/trace.h"

namespace platform {

void Advertising::bannerLoaded() {
  bannerLoaded_ = true;
  if (bannerListener_) bannerListener_();
}

void Advertising::showBanner() { trace_.ad("banner_show"); }

}  // namespace platform
