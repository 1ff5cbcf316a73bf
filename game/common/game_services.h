#pragma once

#include "engine/core/world.h"
#include "engine/harness/trace.h"
#include "engine/scene/resources.h"
#include "engine/store/store.h"
#include "engine/time/tamper_resistant_clock.h"
#include "game/common/run_halt.h"

namespace platform {
class Advertising;
class Attribution;
}  // namespace platform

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

// A diagnostic line in the run's trace (`log` {text}).
inline void traceLog(const engine::World& w, std::string_view text) {
  if (auto* trace = traceOf(w)) trace->log(text);
}

}  // namespace game
