#pragma once

#include "engine/time/date_time.h"

namespace engine {

// Where the clocks of a run come from.
class TimeSource {
 public:
  virtual ~TimeSource() = default;
  // The device's wall clock, universal time. The player can set it to anything at any moment.
  virtual DateTime deviceNow() const = 0;
  // Time since an arbitrary start; never goes back and no one can set it.
  virtual Ticks monotonicNow() const = 0;
};

// The real clocks. The monotonic one keeps counting while the device sleeps where the system offers
// such a clock, so that time spent in the background counts.
class SystemTimeSource final : public TimeSource {
 public:
  DateTime deviceNow() const override;
  Ticks monotonicNow() const override;
};

// Clocks that move only when told: for tests and headless runs, which advance them with every
// simulated frame.
class FakeTimeSource final : public TimeSource {
 public:
  explicit FakeTimeSource(DateTime deviceStart) : device_(deviceStart.withKind(DateTimeKind::Utc)) {}

  DateTime deviceNow() const override { return device_; }
  Ticks monotonicNow() const override { return monotonic_; }

  // Real time passes: both clocks move on. Time does not run backwards: a negative span is ignored.
  // A span that would take either clock past the last tick of year 9999 moves nothing and gives
  // false: the clocks stay within the range every date-time sum can hold.
  bool advance(Ticks span) {
    if (span < Ticks{0}) return true;
    if (span > DateTime::maxTicks - device_.ticks() || span > DateTime::maxTicks - monotonic_) return false;
    device_ = device_ + span;
    monotonic_ += span;
    return true;
  }
  // The player sets the device clock; the monotonic clock does not notice.
  void setDeviceClock(DateTime utc) { device_ = utc.withKind(DateTimeKind::Utc); }

 private:
  DateTime device_;
  Ticks monotonic_{0};
};

}  // namespace engine
