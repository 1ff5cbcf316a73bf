#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"

namespace engine {

// A slot's state in the world's table of which components the frame calls: called (live, active
// and enabled, started) or not; gone marks the slot of a component whose memory goes, until its
// entries have left the lists.
enum SlotState : std::uint8_t { kSlotIdle, kSlotCalled, kSlotGone };

enum class FrameHook { kFixedUpdate, kUpdate, kLateUpdate };

struct HookEntry;

// Calls the hook for entries from `i` on, up to `n`, for as long as they run by this same
// function; returns where it stopped.
using HookRun = std::size_t (*)(const std::vector<HookEntry>& list, const std::vector<SlotState>& runs, std::size_t i,
                                std::size_t n);

// One component on a per-frame hook's list. The walk reads these and the slot table in order and
// fetches a component and its object only to call it, both well ahead of the call.
struct HookEntry {
  Component* component;
  GameObject* object;
  HookRun run;
  std::uint32_t slot;
};

// The hook of a component whose class is exactly T: a plain call the compiler may inline. For
// T = Component, or a T reached through a virtual base, it is the virtual call.
template <class T, FrameHook Hook>
void callHook(Component& c) {
  if constexpr (std::is_same_v<T, Component> || !requires { static_cast<T*>(&c); }) {
    if constexpr (Hook == FrameHook::kFixedUpdate) c.fixedUpdate();
    if constexpr (Hook == FrameHook::kUpdate) c.update();
    if constexpr (Hook == FrameHook::kLateUpdate) c.lateUpdate();
  } else {
    T& t = *static_cast<T*>(&c);
    if constexpr (Hook == FrameHook::kFixedUpdate) t.T::fixedUpdate();
    if constexpr (Hook == FrameHook::kUpdate) t.T::update();
    if constexpr (Hook == FrameHook::kLateUpdate) t.T::lateUpdate();
  }
}

// The walk over a stretch of one class: a level's components come in runs of the same class, and
// each run costs one indirect call instead of a virtual call a component. Components and their
// objects lie apart on the heap: both are fetched a few entries ahead, so that the waits for
// memory overlap. The list and the table may grow under a hook, so both are read again after each
// call; what a hook adds lies beyond `n` and waits for the next pass.
template <class T, FrameHook Hook>
std::size_t runHooks(const std::vector<HookEntry>& list, const std::vector<SlotState>& runs, std::size_t i,
                     std::size_t n) {
  constexpr std::size_t kAhead = 8;
  constexpr HookRun self = &runHooks<T, Hook>;
  const HookEntry* entries = list.data();
  const SlotState* state = runs.data();
  auto call = [&](const HookEntry& entry) {
    if (state[entry.slot] != kSlotCalled) return;
    callHook<T, Hook>(*entry.component);
    entries = list.data();
    state = runs.data();
  };
  for (; i + kAhead < n; ++i) {
    __builtin_prefetch(entries[i + kAhead].component);
    __builtin_prefetch(entries[i + kAhead].object);
    call(entries[i]);
    if (entries[i + 1].run != self) return i + 1;
  }
  for (; i < n; ++i) {
    call(entries[i]);
    if (i + 1 < n && entries[i + 1].run != self) return i + 1;
  }
  return n;
}

// The walks for a class, one for each frame hook it takes; set on the class's description.
struct HookRuns {
  HookRun fixedUpdate = nullptr;
  HookRun update = nullptr;
  HookRun lateUpdate = nullptr;
};

}  // namespace engine
