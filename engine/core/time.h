#pragma once

#include <cstdint>

namespace engine {

// Clocks of the main loop. Game time follows the time scale; unscaled time does not.
struct Time {
  double time = 0;               // game seconds since start, at the current frame
  double fixedTime = 0;          // game seconds of physics stepped so far
  float deltaTime = 0;           // game seconds of this frame (the fixed step inside physics steps)
  float fixedDeltaTime = 0.02f;  // one physics step, in game seconds
  float timeScale = 1;
  float maximumDeltaTime = 1.0f / 3.0f;  // caps the game time one slow frame may ask for
  double unscaledTime = 0;
  float unscaledDeltaTime = 0;
  uint64_t frameCount = 0;
  bool inFixedStep = false;
};

}  // namespace engine
