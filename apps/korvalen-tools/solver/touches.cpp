/*
 * Turns touches into the script text the game plays and back again. Both directions share
 * kThrowOperation, and scriptTime gives the value that a time has after being written with three
 * decimals.
 */
#include "apps/korvalen-tools/solver/touches.h"

#include <cmath>
#include <variant>

#include <fmt/format.h>

#include "engine/harness/script.h"

namespace solver {

// For example 1.23456 s becomes 1.235.
double scriptTime(double seconds) { return std::round(seconds * 1000) / 1000; }

std::string scriptText(std::span<const Touch> touches, std::span<const std::string> header) {
  std::string text;
  for (const auto& line : header) text += "# " + line + "\n";
  for (const Touch& t : touches) {
    // A throw press takes a single line and its up time is not written.
    text += t.throwPress ? fmt::format("{:.3f} press {}\n", t.down, kThrowOperation)
                         : fmt::format("{:.3f} touch down\n{:.3f} touch up\n", t.down, t.up);
  }
  return text;
}

// Accepts only presses of the throw button and strictly alternating down and up events of finger
// 0; down carries whether a touch is still open.
std::optional<std::vector<Touch>> readTouches(std::string_view script) {
  auto parsed = engine::harness::Script::parse(script, "solution");
  if (!std::holds_alternative<engine::harness::Script>(parsed)) return std::nullopt;
  std::vector<Touch> touches;
  bool down = false;
  for (const auto& e : std::get<engine::harness::Script>(parsed).events()) {
    if (const auto* press = std::get_if<engine::harness::PressCommand>(&e.command)) {
      if (down || press->operation != kThrowOperation) return std::nullopt;
      touches.push_back({e.time, e.time, true});
      continue;
    }
    const auto* touch = std::get_if<engine::harness::TouchCommand>(&e.command);
    if (!touch || touch->finger != 0) return std::nullopt;
    if (touch->phase == engine::harness::TouchPhase::Down) {
      if (down) return std::nullopt;
      // The up time equals the down time only until the matching up event overwrites it.
      touches.push_back({e.time, e.time});
      down = true;
    } else if (touch->phase == engine::harness::TouchPhase::Up) {
      if (!down) return std::nullopt;
      touches.back().up = e.time;
      down = false;
    } else {
      return std::nullopt;
    }
  }
  if (down) return std::nullopt;
  return touches;
}

}  // namespace solver
