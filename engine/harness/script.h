#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/harness/error.h"

namespace engine::harness {

// One command per kind of script line.

enum class TouchPhase { Down, Up, Cancel };

// touch down|up|cancel [finger]
struct TouchCommand {
  static constexpr int kMaxFinger = 9;  // ten fingers: 0 to 9

  TouchPhase phase = TouchPhase::Down;
  int finger = 0;

  bool operator==(const TouchCommand&) const = default;
};

// press <operation>: the interface button bound to that operation.
struct PressCommand {
  std::string operation;

  bool operator==(const PressCommand&) const = default;
};

enum class AdFormat { Rewarded, Interstitial, Banner };
enum class AdSignal { Ready, None, Complete, Dismiss };

// ad rewarded ready|none|complete|dismiss; ad interstitial ready|none; ad banner ready
struct AdCommand {
  AdFormat format = AdFormat::Rewarded;
  AdSignal signal = AdSignal::Ready;

  bool operator==(const AdCommand&) const = default;
};

// clock +<seconds>: the device clock jumps forward.
struct ClockCommand {
  // From the earliest start a run allows (1970-01-01) to the clock's last second (9999-12-31
  // 23:59:59): no longer offset can ever fit.
  static constexpr double kMaxSeconds = 253'402'300'799;

  double seconds = 0;

  bool operator==(const ClockCommand&) const = default;
};

struct PauseCommand {
  bool operator==(const PauseCommand&) const = default;
};
struct ResumeCommand {
  bool operator==(const ResumeCommand&) const = default;
};
struct QuitCommand {
  bool operator==(const QuitCommand&) const = default;
};

// screenshot <file.png>
struct ScreenshotCommand {
  std::filesystem::path file;

  bool operator==(const ScreenshotCommand&) const = default;
};

using ScriptCommand = std::variant<TouchCommand, PressCommand, AdCommand, ClockCommand, PauseCommand, ResumeCommand,
                                   QuitCommand, ScreenshotCommand>;

struct ScriptEvent {
  double time = 0;  // unscaled seconds since start
  ScriptCommand command;
  int line = 0;  // where it was written, for messages

  bool operator==(const ScriptEvent&) const = default;
};

// An input script: one event per line, `<time> <command> [args]`, blank lines and lines starting
// with # skipped. Lines may come in any order; events are kept sorted by time, lines of the same
// time in the order written.
class Script {
 public:
  // A script is written by hand or by a tool and has an end: anything longer (a device, a pipe that
  // never closes) is refused before it fills memory.
  static constexpr std::size_t kMaxBytes = 16 << 20;

  Script() = default;

  // A bad line gives an Error of kind BadScript: "<source>:<line>: <fault>".
  static Result<Script> parse(std::string_view text, std::string_view source);
  // Reads at most kMaxBytes; a longer file is refused.
  static Result<Script> load(const std::filesystem::path& file);

  std::span<const ScriptEvent> events() const { return events_; }

 private:
  std::vector<ScriptEvent> events_;
};

}  // namespace engine::harness
