#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// The diagnostics overlays: FpsGosterge and Spinner.
void registerDiagnosticsTypes(engine::TypeRegistry& types);

}  // namespace game
