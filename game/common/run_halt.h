#pragma once

#include <string>

namespace game {

// Raised by the game when it cannot go on, e.g. a level that cannot be loaded. The host checks it
// between frames and ends the run with a non-zero exit; the first reason is kept.
class RunHalt {
 public:
  void halt(std::string reason) {
    if (reason_.empty()) reason_ = reason.empty() ? "halted" : std::move(reason);
  }
  bool halted() const { return !reason_.empty(); }
  const std::string& reason() const { return reason_; }

 private:
  std::string reason_;
};

}  // namespace game
