#pragma once

// A one-finger play as the harness reads it: touches down and up at times of the run.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace solver {

// One touch of finger 0, in unscaled seconds since the start of the run; or, with `throwPress`, a
// click at `down` on the throw panel's button that a pit opens.
struct Touch {
  double down = 0;
  double up = 0;
  bool throwPress = false;
};

// The operation of the throw panel's button.
inline constexpr const char* kThrowOperation = "Firlat";

// The script the game plays: a `touch down` and a `touch up` line per touch, times in
// milliseconds, which is what the game reads back. `header` lines come first as comments.
std::string scriptText(std::span<const Touch> touches, std::span<const std::string> header = {});

// The touches of a script of touch lines (comments and blank lines skipped); none when a line is
// anything else or a touch does not end.
std::optional<std::vector<Touch>> readTouches(std::string_view script);

// A time as the script writes it, rounded to the millisecond.
double scriptTime(double seconds);

}  // namespace solver
