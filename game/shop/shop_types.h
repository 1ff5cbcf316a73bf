#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// The shop's classes.
void registerShopTypes(engine::TypeRegistry& types);

}  // namespace game
