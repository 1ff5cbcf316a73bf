#pragma once

#include <string_view>

namespace engine::harness {
class Trace;
}

namespace platform {

// Stand-in for the attribution service: every event it records becomes a trace `attribution`
// event {id}.
class Attribution {
 public:
  explicit Attribution(engine::harness::Trace& trace) : trace_(trace) {}

  void trackEvent(std::string_view id);

 private:
  engine::harness::Trace& trace_;
};

}  // namespace platform
