#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// The classes of the authoring scenes: the two level generators and the level editor.
void registerAuthoringTypes(engine::TypeRegistry& types);

}  // namespace game
