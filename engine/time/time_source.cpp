/*
 * Reads the system's clocks: one for calendar time, one for measuring spans.
 */
#include "engine/time/time_source.h"

#include <ctime>

namespace engine {

DateTime SystemTimeSource::deviceNow() const { return DateTime::fromSystemClock(std::chrono::system_clock::now()); }

Ticks SystemTimeSource::monotonicNow() const {
#ifdef CLOCK_BOOTTIME
  std::timespec now{};
  if (::clock_gettime(CLOCK_BOOTTIME, &now) == 0)
    return std::chrono::duration_cast<Ticks>(std::chrono::seconds{now.tv_sec} + std::chrono::nanoseconds{now.tv_nsec});
#endif
  // Reached without a boot clock or when reading it fails; on Linux this clock stops during sleep.
  return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch());
}

}  // namespace engine
