#pragma once

#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/reflection.h"
#include "engine/harness/options.h"

namespace korvalen {

// Everything a run needs besides the game's own classes.
struct HostConfig {
  std::function<void(engine::TypeRegistry&)> registerTypes;
  std::string firstScene = "Yukleme";
  // Shown from the moment the window opens until the first scene is drawn: the loader's sky.
  glm::vec3 background{0.6f, 0.78f, 0.99f};
};

// Runs the game: reads the command line, opens the store, the clock, the content and the first
// scene, and loops frames until the run is over. Returns the process exit code.
int runHost(int argc, const char* const* argv, const HostConfig& config);

}  // namespace korvalen
