#pragma once

#include "engine/time/date_time.h"

#include <chrono>

namespace engine {

// The offset of the local clock from universal time. Passed in wherever local time is read, so that
// tests and headless runs can fix it.
class LocalZone {
 public:
  virtual ~LocalZone() = default;
  // Local minus universal time at the given universal moment.
  virtual std::chrono::seconds offsetAt(DateTime utc) const = 0;
};

// The process's zone, as TZ gives it, daylight saving included.
class SystemLocalZone final : public LocalZone {
 public:
  SystemLocalZone();
  std::chrono::seconds offsetAt(DateTime utc) const override;
};

class FixedLocalZone final : public LocalZone {
 public:
  explicit FixedLocalZone(std::chrono::seconds offset) : offset_(offset) {}
  std::chrono::seconds offsetAt(DateTime) const override { return offset_; }

 private:
  std::chrono::seconds offset_;
};

// A universal time on the local clock; a local time stays as it is. An unspecified time is taken as
// universal.
DateTime toLocal(DateTime time, const LocalZone& zone);

// A local time on the universal clock; a universal time stays as it is. An unspecified time is taken
// as local. A local time that a change of offset skips or repeats maps to one of its neighbours.
DateTime toUniversal(DateTime time, const LocalZone& zone);

}  // namespace engine
