#pragma once

#include <cstdint>
#include <memory>

namespace engine::harness {
class Trace;
}

namespace platform {

// The device's vibrator: shakes for a number of milliseconds, or stops a shake under way.
class Vibration {
 public:
  virtual ~Vibration() = default;
  virtual void vibrate(std::int64_t ms) = 0;
  virtual void cancel() = 0;
};

// Every vibration of a run is written to the trace (`vibrate` {ms}), then passed on to the
// device, when the run has one.
class TracedVibration final : public Vibration {
 public:
  TracedVibration(engine::harness::Trace& trace, std::unique_ptr<Vibration> device = nullptr)
      : trace_(trace), device_(std::move(device)) {}

  void vibrate(std::int64_t ms) override;
  void cancel() override;

 private:
  engine::harness::Trace& trace_;
  std::unique_ptr<Vibration> device_;
};

// On a desktop: the rumble of a connected game controller; null where none can be driven.
std::unique_ptr<Vibration> makeControllerRumble();

}  // namespace platform
