/*
 * Keeps time as a starting moment plus the monotonic time elapsed since, and stores the result so
 * that the next run starts no earlier.
 */
#include "engine/time/tamper_resistant_clock.h"

#include "engine/time/stored_time.h"

#include <algorithm>

namespace engine {

TamperResistantClock::TamperResistantClock(const TimeSource& source, Store& store, const LocalZone& zone)
    : source_(source), store_(store), zone_(zone), monotonicStart_(source.monotonicNow()) {
  start_ = source.deviceNow();
  // A mark that is unreadable, or not universal time, is no mark: it is rewritten below.
  if (const auto latest = readTime(store, storeKey, zone); latest && latest->kind() == DateTimeKind::Utc)
    start_ = std::max(start_, *latest);
  save();
}

// With start_ at 12:00:00 and 30 monotonic seconds gone, this gives 12:00:30.
DateTime TamperResistantClock::now() const { return start_ + (source_.monotonicNow() - monotonicStart_); }

DateTime TamperResistantClock::nowLocal() const { return toLocal(now(), zone_); }

void TamperResistantClock::saveIfDue() {
  if (source_.monotonicNow() - lastSave_ >= saveInterval) save();
}

void TamperResistantClock::save() {
  // Set before the write, so after a throw saveIfDue() still waits a full interval.
  lastSave_ = source_.monotonicNow();
  writeTime(store_, storeKey, start_ + (lastSave_ - monotonicStart_), zone_);
}

}  // namespace engine
