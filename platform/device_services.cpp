#include "platform/device_services.h"

namespace platform {

DeviceServices makeDeviceServices(engine::harness::Trace& trace, DeviceKind kind) {
  const bool desktop = kind == DeviceKind::Desktop;
  DeviceServices s;
  s.advertising = std::make_unique<Advertising>(trace);
  s.attribution = std::make_unique<Attribution>(trace);
  s.vibration = std::make_unique<TracedVibration>(trace, desktop ? makeControllerRumble() : nullptr);
  s.notifications = std::make_unique<TracedNotifications>(trace, desktop ? makeDesktopNotifications() : nullptr);
  s.links = std::make_unique<TracedLinks>(trace, desktop ? makeSystemBrowser() : nullptr);
  // A scripted run must not depend on the machine it runs on.
  s.network = desktop ? makeMachineNetwork() : std::make_unique<FixedNetwork>(true);
  s.analytics = std::make_unique<LocalAnalytics>();
  s.social = std::make_unique<LocalSocial>();
  return s;
}

}  // namespace platform
