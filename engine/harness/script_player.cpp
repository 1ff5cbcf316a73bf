#include "engine/harness/script_player.h"

namespace engine::harness {

// Frame times summed one frame at a time drift below the exact multiples a script is written in
// (60 frames of 1/60 s may add up to 0.9999999999999999); an event a hair ahead is due already.
static constexpr double kDriftTolerance = 1e-9;

std::span<const ScriptEvent> ScriptPlayer::due(double now) {
  const auto events = script_.events();
  const auto first = next_;
  while (next_ < events.size() && events[next_].time <= now + kDriftTolerance) ++next_;
  return events.subspan(first, next_ - first);
}

}  // namespace engine::harness
