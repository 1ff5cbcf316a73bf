#pragma once

// Plays a level as `korvalen --headless --seed S --clock C --script ...` does, in this process and
// as fast as it computes: the same loader scene first, the same frames in the same order, the
// touches of a script read as the game reads them. What it reports is read from the game itself.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "apps/korvalen-tools/solver/touches.h"

namespace engine {
class World;
}

namespace solver {

// The command line a solution is played with; a solution file names them in its header.
inline constexpr std::uint64_t kSeed = 1;
inline constexpr const char* kClock = "2026-12-23T10:00:00";
inline constexpr int kFps = 60;

// Broken: the level cannot be played at all; Crashed: the game process died during the play.
enum class Outcome { Won, Lost, Unfinished, Broken, Crashed };

std::string_view outcomeName(Outcome outcome);

struct PlayResult {
  Outcome outcome = Outcome::Unfinished;
  double end = 0;            // when the result panel opened, or when the play stopped
  float ground = 0;          // how far the last ground the chef stood on lies from his start
  float reach = 0;           // how far the chef himself stands from his start at the end
  double settled = -1;       // when the chef first stood on ground after the last touch, or -1
  int bossHits = 0;          // lives the monster lost
  double throwPanel = -1;    // when a pit's throw panel opened after the last touch, waiting for its button
  std::uint64_t frames = 0;  // frames played
  std::string message;       // for a broken run: why
};

struct PlayRequest {
  int level = 1;
  std::span<const Touch> touches;
  // Play stops at this time, or this long after the chef stood again after the last touch,
  // whichever comes first; a result panel ends it at once.
  double until = 0;
  double settleMargin = 0.6;
};

// Called after every frame with the run's time and world, for a look at a play as it goes.
using PlayWatch = std::function<void(double, engine::World&)>;

// Everything a run reads that does not change from run to run: the classes, templates, pictures
// and sounds of one content folder. Made once, it serves one run after another on one thread; the
// game keeps its single-instance managers class-wide, so two runs never share a process at once.
class HeadlessGame {
 public:
  explicit HeadlessGame(const std::filesystem::path& content);
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  PlayResult play(const PlayRequest& request, const PlayWatch& watch = {});

  const std::filesystem::path& content() const { return content_; }

 private:
  struct Shared;
  std::filesystem::path content_;
  std::unique_ptr<Shared> shared_;
};

}  // namespace solver
