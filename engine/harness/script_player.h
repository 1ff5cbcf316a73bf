#pragma once

#include <cstddef>
#include <span>
#include <utility>

#include "engine/harness/script.h"

namespace engine::harness {

// Plays a script against the run's unscaled clock: each frame hands out the events that have come
// due since the last call, in script order, each once. Allocates nothing after construction.
class ScriptPlayer {
 public:
  ScriptPlayer() = default;
  explicit ScriptPlayer(Script script) : script_(std::move(script)) {}

  // Events with time <= now not handed out before. A clock that goes back yields nothing new.
  std::span<const ScriptEvent> due(double now);

  bool finished() const { return next_ == script_.events().size(); }
  const Script& script() const { return script_; }

 private:
  Script script_;
  std::size_t next_ = 0;
};

}  // namespace engine::harness
