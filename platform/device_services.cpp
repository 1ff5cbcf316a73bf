#include "platform/device_services.h"

#include <cstdlib>
#include <string_view>

namespace platform {
namespace {

// A scripted run is under privacy regulation only when asked: KORVALEN_PRIVACY_REGULATION set to
// anything but "0".
bool scriptedRegulation() {
  const char* value = std::getenv("KORVALEN_PRIVACY_REGULATION");
  return value && std::string_view(value) != "0";
}

}  // namespace

DeviceServices makeDeviceServices(engine::harness::Trace& trace, DeviceKind kind, bool offline) {
  const bool desktop = kind == DeviceKind::Desktop;
  DeviceServices s;
  if (desktop) {
    auto local = std::make_unique<LocalAdvertising>(trace, LocalAdvertSettings::fromEnvironment());
    s.localAdvertising = local.get();
    s.advertising = std::move(local);
  } else {
    auto scripted = std::make_unique<ScriptedAdvertising>(trace, scriptedRegulation());
    s.scriptedAdvertising = scripted.get();
    s.advertising = std::move(scripted);
  }
  s.attribution = std::make_unique<TracedAttribution>(trace);
  s.vibration = std::make_unique<TracedVibration>(trace, desktop ? makeControllerRumble() : nullptr);
  s.notifications = std::make_unique<TracedNotifications>(trace, desktop ? makeDesktopNotifications() : nullptr);
  s.links = std::make_unique<TracedLinks>(trace, desktop ? makeSystemBrowser() : nullptr);
  // A scripted run must not depend on the machine it runs on.
  if (offline || !desktop) {
    s.network = std::make_unique<FixedNetwork>(!offline);
  } else {
    s.network = makeMachineNetwork();
  }
  s.analytics = std::make_unique<LocalAnalytics>();
  s.social = std::make_unique<LocalSocial>(trace);
  return s;
}

}  // namespace platform
