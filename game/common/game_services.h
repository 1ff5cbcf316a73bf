#pragma once

#include "engine/core/world.h"
#include "engine/harness/trace.h"
#include "engine/store/store.h"
#include "engine/time/tamper_resistant_clock.h"

namespace game {

// The host services the game reaches through its world; missing ones read as null (tests may run
// without a trace, a clock or a store).
inline engine::Store* storeOf(const engine::World& w) { return w.service<engine::Store>(); }
inline engine::harness::Trace* traceOf(const engine::World& w) { return w.service<engine::harness::Trace>(); }
inline engine::TamperResistantClock* clockOf(const engine::World& w) { return w.service<engine::TamperResistantClock>(); }

}  // namespace game
