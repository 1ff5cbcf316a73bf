#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/harness/error.h"

namespace engine::harness {

// A date and time of day as written on the command line, kept as calendar fields; converting it to
// a point in time is the clock's business.
struct CalendarTime {
  int year = 1970;  // 1970 to 9999
  int month = 1;    // 1 to 12
  int day = 1;      // 1 to the month's last day
  int hour = 0;     // 0 to 23
  int minute = 0;   // 0 to 59
  int second = 0;   // 0 to 59

  bool operator==(const CalendarTime&) const = default;
};

// Reads exactly YYYY-MM-DDTHH:MM:SS naming a real date and time ("2028-02-29T23:59:59"), or
// nothing.
std::optional<CalendarTime> parseCalendarTime(std::string_view text);

// The command line of a run. Empty optionals mean "not given": the caller picks the default.
struct Options {
  std::optional<std::filesystem::path> dataDir;     // --data-dir
  std::optional<std::filesystem::path> contentDir;  // --content, an existing folder
  bool headless = false;                            // --headless
  int fps = 60;                                     // --fps, above 0
  std::optional<CalendarTime> clock;                // --clock
  std::optional<std::uint64_t> seed;                // --seed
  std::optional<std::uint64_t> frames;              // --frames, never together with --seconds
  std::optional<double> seconds;                    // --seconds, unscaled, never with --frames
  std::optional<std::filesystem::path> script;      // --script
  std::optional<std::filesystem::path> trace;       // --trace
  std::optional<std::string> scene;                 // --scene, the first scene to open
  bool offline = false;                             // --offline: the device reports no internet
  std::optional<std::filesystem::path> record;      // --record: write the windowed run's input
  std::optional<std::filesystem::path> replay;      // --replay: play a recording headless
};

// --help was asked for: print the text and exit with 0.
struct Help {
  std::string text;
};

using OptionsResult = std::variant<Options, Help, Error>;

// Never exits and never prints: a bad command line comes back as an Error of kind BadOption with a
// one-line message; exit with exitCode(ErrorKind::BadOption).
OptionsResult parseOptions(int argc, const char* const* argv);

}  // namespace engine::harness
