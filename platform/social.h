#pragma once

#include <functional>

namespace platform {

// The social SDK: initialised once, told when the app is activated, and covering the game with
// screens of its own now and then.
class Social {
 public:
  virtual ~Social() = default;
  virtual bool initialised() const = 0;
  // `done` runs when initialisation ends, successful or not; `gameShown` whenever the SDK's own
  // screens uncover (true) or cover (false) the game.
  virtual void initialise(std::function<void()> done, std::function<void(bool gameShown)> gameShown) = 0;
  virtual void activateApp() = 0;
};

// Local stand-in: initialises at once and never covers the game.
class LocalSocial final : public Social {
 public:
  bool initialised() const override { return initialised_; }
  void initialise(std::function<void()> done, std::function<void(bool)> gameShown) override {
    initialised_ = true;
    gameShown_ = std::move(gameShown);
    if (done) done();
  }
  void activateApp() override { ++activations_; }
  int activations() const { return activations_; }

 private:
  bool initialised_ = false;
  int activations_ = 0;
  std::function<void(bool)> gameShown_;
};

}  // namespace platform
