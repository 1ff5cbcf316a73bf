#pragma once

#include "engine/types/engine_types.h"
#include "game/game_types.h"
#include "tests/support/types.h"

namespace korvalen::test {

// The engine's and the game's component types, as the game registers them. Links the game and
// korvalen_engine_types.
inline const engine::TypeRegistry& gameTypes() {
  return typesOnce([](engine::TypeRegistry& t) {
    engine::registerEngineTypes(t);
    game::registerGameTypes(t);
  });
}

}  // namespace korvalen::test
