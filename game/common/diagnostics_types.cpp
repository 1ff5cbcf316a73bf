/*
 * Passes the registry to each overlay class, whose own `kaydet` does the registering.
 */
#include "game/common/diagnostics_types.h"

#include "game/common/fps_gosterge.h"
#include "game/common/spinner.h"

namespace game {

void registerDiagnosticsTypes(engine::TypeRegistry& types) {
  FpsGosterge::kaydet(types);
  Spinner::kaydet(types);
}

}  // namespace game
