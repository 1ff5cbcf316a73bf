#include "platform/network.h"

namespace platform {

std::unique_ptr<Network> makeMachineNetwork() { return std::make_unique<FixedNetwork>(false); }

}  // namespace platform
