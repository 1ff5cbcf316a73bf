#pragma once

#include "engine/core/reflection.h"

namespace engine {

// Registers every component class the host itself offers: drawing, pictures, physics, interface,
// animation, sound. The host and any world built like it (tests, benchmarks, tools) call this before
// the game registers its own classes.
void registerEngineTypes(TypeRegistry& types);

}  // namespace engine
