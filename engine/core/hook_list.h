#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"

namespace engine {

enum class FrameHook { kFixedUpdate, kUpdate, kLateUpdate };
inline constexpr std::size_t kFrameHooks = 3;

struct HookEntry;

// Calls the hook for entries from `i` on, up to `n`, for as long as they run by this same
// function; returns where it stopped.
using HookRun = std::size_t (*)(const std::vector<HookEntry>& list, std::size_t i, std::size_t n);

// Passes over entries whose components the frame does not call now.
std::size_t skipHooks(const std::vector<HookEntry>& list, std::size_t i, std::size_t n);

// One component on a per-frame hook's list. `run` is its class's walk while the frame calls the
// component (live, active and enabled, started) and skipHooks while it does not, so the walk
// decides from the entry alone and reads a component only to call it. A component whose memory
// goes leaves no pointer: its entry waits, empty, to be dropped.
struct HookEntry {
  HookRun run;
  Component* component;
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
// each run costs one indirect call instead of a virtual call a component. Objects and the
// components made with them lie together in the world's pool, in the order the lists hold them;
// an object's most used fields share a cache line with its first component, which is fetched a
// few entries ahead. The list may grow under a hook, so it is read again after each call; what a
// hook adds lies beyond `n` and waits for the next pass.
template <class T, FrameHook Hook>
std::size_t runHooks(const std::vector<HookEntry>& list, std::size_t i, std::size_t n) {
  constexpr HookRun self = &runHooks<T, Hook>;
  const HookEntry* entries = list.data();
  constexpr std::size_t kAhead = 8;
  for (; i + kAhead < n && entries[i].run == self; ++i) {
    __builtin_prefetch(entries[i + kAhead].component);
    callHook<T, Hook>(*entries[i].component);
    entries = list.data();
  }
  for (; i < n && entries[i].run == self; ++i) {
    callHook<T, Hook>(*entries[i].component);
    entries = list.data();
  }
  return i;
}

// The walks for a class, one for each frame hook it takes; set on the class's description.
struct HookRuns {
  HookRun fixedUpdate = nullptr;
  HookRun update = nullptr;
  HookRun lateUpdate = nullptr;
};

}  // namespace engine
