#pragma once

#include <string_view>

namespace engine::harness {
class Trace;
}

namespace platform {

// The attribution service: it is told of events in play, such as the start of a level.
class Attribution {
 public:
  virtual ~Attribution() = default;
  virtual void trackEvent(std::string_view id) = 0;
};

// Local stand-in: every event becomes a trace `attribution` event {id}, and nothing leaves the
// machine.
class TracedAttribution final : public Attribution {
 public:
  explicit TracedAttribution(engine::harness::Trace& trace) : trace_(trace) {}

  void trackEvent(std::string_view id) override;

 private:
  engine::harness::Trace& trace_;
};

}  // namespace platform
