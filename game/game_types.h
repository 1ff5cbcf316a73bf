#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Registers every component class of the game, with its fields and methods, for scene data and
// calls by name.
void registerGameTypes(engine::TypeRegistry& types);

}  // namespace game
