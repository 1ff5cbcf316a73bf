#include "platform/vibration.h"

#include "engine/harness/trace.h"

namespace platform {

void TracedVibration::vibrate(std::int64_t ms) {
  trace_.vibrate(ms);
  if (device_) device_->vibrate(ms);
}

void TracedVibration::cancel() {
  if (device_) device_->cancel();
}

std::unique_ptr<Vibration> makeControllerRumble() { return nullptr; }

}  // namespace platform
