#pragma once

#include <string_view>

namespace engine {
class GameObject;
}

namespace game {

// Calls a registered method by name on the first component of `object` that offers it; false
// when none does. For objects whose class is only known to their template.
bool isimleCagir(engine::GameObject& object, std::string_view method);

}  // namespace game
