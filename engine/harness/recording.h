#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/harness/error.h"
#include "engine/harness/file_handle.h"

namespace engine::harness {

// What the window hands the game between two frames, in the game's terms: positions are screen
// pixels of the game, whatever the window's size and bars.
struct HostEvent {
  enum class Kind : std::uint8_t {
    MouseDown,
    MouseMove,
    MouseUp,
    TouchDown,
    TouchMove,
    TouchUp,
    KeyDown,  // the finger key
    KeyUp,
    Pause,   // the window lost the player: focus, or minimised
    Resume,  // and has them back, `seconds` later
    Screen,  // the game's screen is now `x` by `y` pixels
    Close,
  };
  Kind kind = Kind::MouseDown;
  float x = 0;
  float y = 0;
  std::int64_t device = 0;  // touches
  std::int64_t finger = 0;
  double seconds = 0;

  bool operator==(const HostEvent&) const = default;
};

struct StoredValue {
  std::string key;
  std::variant<int, std::string> value;

  bool operator==(const StoredValue&) const = default;
};

// What a recorded run needs to be repeated, known at its start.
struct RecordingStart {
  std::uint64_t seed = 0;
  std::int64_t clockTicks = 0;  // the device clock at the start: 100 ns ticks since year one, UTC
  std::int64_t zoneOffsetSeconds = 0;
  bool regulation = true;  // the house adverts ask for consent
  std::string scene;
  std::string content;
  int screenWidth = 540;
  int screenHeight = 960;
  std::vector<StoredValue> store;  // the whole store before the run wrote anything
  std::string scriptSource;        // the run's script, if it had one, and its text
  std::string scriptText;

  bool operator==(const RecordingStart&) const = default;
};

// One pass of the run's loop: what reached the game, then the frame it ran with its unscaled time;
// the last pass may end the run before any frame.
struct RecordedFrame {
  std::vector<HostEvent> events;
  std::vector<std::size_t> scriptEvents;  // indexes into the script's events, in the order played
  std::optional<double> seconds;

  bool operator==(const RecordedFrame&) const = default;
};

// A recorded run read back whole.
struct Recording {
  RecordingStart start;
  std::vector<RecordedFrame> frames;
  std::vector<bool> reachable;  // the answers the device gave, in the order asked

  // A file that is not a recording, or is cut short inside a line, is a BadRecording error; a
  // recording that simply stops (the run was killed) ends where it stops.
  static Result<Recording> load(const std::filesystem::path& file);
};

// Writes a run as it goes, JSON Lines: the start first, then each pass's events and frame. Every
// frame is flushed, so a run that is killed leaves what it played. A failed write stops the
// writing and is kept in writeError().
class RecordingWriter {
 public:
  static Result<RecordingWriter> open(const std::filesystem::path& file, const RecordingStart& start);

  void event(const HostEvent& e);
  void scriptEvent(std::size_t index);
  void reachable(bool answer);
  void frame(double seconds);
  void end();

  const std::optional<Error>& writeError() const { return writeError_; }

 private:
  RecordingWriter(FileHandle file, std::filesystem::path path) : file_(std::move(file)), path_(std::move(path)) {}
  void failed();

  FileHandle file_;
  std::filesystem::path path_;
  std::optional<Error> writeError_;
};

}  // namespace engine::harness
