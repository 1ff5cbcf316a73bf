/*
 * Passes each tracked event's id straight to the trace, unchanged.
 */
#include "platform/attribution.h"

#include "engine/harness/trace.h"

namespace platform {

void TracedAttribution::trackEvent(std::string_view id) { trace_.attribution(id); }

}  // namespace platform
