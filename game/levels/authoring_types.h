#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// The classes of the authoring scenes: the two level generators.
void registerAuthoringTypes(engine::TypeRegistry& types);

}  // namespace game
