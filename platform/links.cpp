#include "platform/links.h"

#include "engine/harness/trace.h"

namespace platform {

void TracedLinks::open(std::string_view url) {
  trace_.url(url);
  if (system_) system_->open(url);
}

std::unique_ptr<Links> makeSystemBrowser() { return nullptr; }

}  // namespace platform
