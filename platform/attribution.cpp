#include "platform/attribution.h"

#include "engine/harness/trace.h"

namespace platform {

void Attribution::trackEvent(std::string_view id) { trace_.attribution(id); }

}  // namespace platform
