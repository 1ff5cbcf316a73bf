#pragma once

#include <exception>
#include <optional>

#include <spdlog/spdlog.h>

#include "engine/core/world.h"
#include "engine/harness/trace.h"
#include "engine/scene/resources.h"
#include "engine/store/store.h"
#include "engine/time/tamper_resistant_clock.h"
#include "game/common/run_halt.h"

#include "platform/device_services.h"

namespace game {

// The host services the game reaches through its world; missing ones read as null (tests may run
// without a trace, a clock or a store).
inline engine::Store* storeOf(const engine::World& w) { return w.service<engine::Store>(); }
inline engine::harness::Trace* traceOf(const engine::World& w) { return w.service<engine::harness::Trace>(); }
inline engine::TamperResistantClock* clockOf(const engine::World& w) {
  return w.service<engine::TamperResistantClock>();
}
inline engine::Resources* resourcesOf(const engine::World& w) { return w.service<engine::Resources>(); }
inline RunHalt* haltOf(const engine::World& w) { return w.service<RunHalt>(); }
inline platform::Advertising* advertisingOf(const engine::World& w) { return w.service<platform::Advertising>(); }
inline platform::Attribution* attributionOf(const engine::World& w) { return w.service<platform::Attribution>(); }
inline platform::Vibration* vibrationOf(const engine::World& w) { return w.service<platform::Vibration>(); }
inline platform::Notifications* notificationsOf(const engine::World& w) { return w.service<platform::Notifications>(); }
inline platform::Links* linksOf(const engine::World& w) { return w.service<platform::Links>(); }
inline platform::Network* networkOf(const engine::World& w) { return w.service<platform::Network>(); }
inline platform::Analytics* analyticsOf(const engine::World& w) { return w.service<platform::Analytics>(); }
inline platform::Social* socialOf(const engine::World& w) { return w.service<platform::Social>(); }

// Hands the world every device service of the run; they must outlive it.
inline void provideDeviceServices(engine::World& w, platform::DeviceServices& s) {
  w.provide<platform::Advertising>(s.advertising.get());
  w.provide<platform::Attribution>(s.attribution.get());
  w.provide<platform::Vibration>(s.vibration.get());
  w.provide<platform::Notifications>(s.notifications.get());
  w.provide<platform::Links>(s.links.get());
  w.provide<platform::Network>(s.network.get());
  w.provide<platform::Analytics>(s.analytics.get());
  w.provide<platform::Social>(s.social.get());
}

// Where the game's links lead, as the content sets them (Resources "Ayarlar/Baglantilar"); none
// without a resource store or with broken settings, which are logged.
inline std::optional<platform::LinkSettings> linkSettingsOf(const engine::World& w) {
  const auto* resources = resourcesOf(w);
  const auto text = resources ? resources->text("Ayarlar/Baglantilar") : std::nullopt;
  if (!text) return std::nullopt;
  try {
    return platform::parseLinkSettings(*text);
  } catch (const std::exception& e) {
    spdlog::error("{}", e.what());
    return std::nullopt;
  }
}

// A diagnostic line in the run's trace (`log` {text}).
inline void traceLog(const engine::World& w, std::string_view text) {
  if (auto* trace = traceOf(w)) trace->log(text);
}

}  // namespace game
