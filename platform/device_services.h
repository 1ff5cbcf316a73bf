#pragma once

#include <memory>

#include "platform/advertising.h"
#include "platform/advertising_scripted.h"
#include "platform/analytics.h"
#include "platform/attribution.h"
#include "platform/links.h"
#include "platform/local_advert.h"
#include "platform/network.h"
#include "platform/notifications.h"
#include "platform/social.h"
#include "platform/vibration.h"

namespace engine::harness {
class Trace;
}

namespace platform {

// Which implementations a run gets: the scripted ones alone, which a headless run and the tests
// drive and read in the trace, or those with the desktop's own devices behind them.
enum class DeviceKind { Scripted, Desktop };

// Every device service of one run.
struct DeviceServices {
  std::unique_ptr<Advertising> advertising;
  // The same service seen from its other side: the script's in a scripted run, the window's in
  // a desktop one; the other is null.
  ScriptedAdvertising* scriptedAdvertising = nullptr;
  LocalAdvertising* localAdvertising = nullptr;
  std::unique_ptr<Attribution> attribution;
  std::unique_ptr<Vibration> vibration;
  std::unique_ptr<Notifications> notifications;
  std::unique_ptr<Links> links;
  std::unique_ptr<Network> network;
  std::unique_ptr<Analytics> analytics;
  std::unique_ptr<Social> social;
};

// `offline`: the device reports no internet reachability, whatever the machine's state.
DeviceServices makeDeviceServices(engine::harness::Trace& trace, DeviceKind kind, bool offline = false);

}  // namespace platform
