#pragma once

#include <functional>

namespace engine::harness {
class Trace;
}

namespace platform {

// The social SDK: initialised once a run, told each time the app is activated, and covering the
// game with screens of its own now and then.
class Social {
 public:
  virtual ~Social() = default;
  virtual bool initialised() const = 0;
  // `done` runs when initialisation ends, successful or not; `gameShown` whenever the SDK's own
  // screens uncover (true) or cover (false) the game, for the rest of the run.
  virtual void initialise(std::function<void()> done, std::function<void(bool gameShown)> gameShown) = 0;
  virtual void activateApp() = 0;
};

// Local stand-in: initialises at once and sends nothing anywhere. What it is told shows in the
// trace as `log` lines, and its screens can be put over the game by hand.
class LocalSocial final : public Social {
 public:
  explicit LocalSocial(engine::harness::Trace& trace) : trace_(trace) {}

  bool initialised() const override { return initialised_; }
  void initialise(std::function<void()> done, std::function<void(bool)> gameShown) override;
  void activateApp() override;

  // The SDK's screens cover the game (true) or leave it again (false).
  void cover(bool covering);

 private:
  engine::harness::Trace& trace_;
  bool initialised_ = false;
  std::function<void(bool)> gameShown_;
};

}  // namespace platform
