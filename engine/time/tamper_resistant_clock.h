#pragma once

#include "engine/time/date_time.h"
#include "engine/time/local_zone.h"
#include "engine/time/time_source.h"

#include <chrono>
#include <string_view>

namespace engine {

class Store;

// The current date and time, out of the player's reach: during a run it advances by the monotonic
// clock only, so setting the device clock changes nothing; across runs it never reads earlier than
// the latest time it has stored, so setting the device clock back between runs changes nothing
// either. It follows a device clock that is ahead of that mark when a run starts.
//
// The mark is written at start, by save() and by saveIfDue() once saveInterval has passed, so a run
// that is killed loses at most that much of it. The source, store and zone must outlive the clock.
class TamperResistantClock {
 public:
  static constexpr std::string_view storeKey = "engine.clock.latest";
  static constexpr Ticks saveInterval = std::chrono::seconds{5};

  TamperResistantClock(const TimeSource& source, Store& store, const LocalZone& zone);

  DateTime now() const;       // universal time
  DateTime nowLocal() const;  // on the local clock of the zone

  // Cheap enough for every frame: writes only when saveInterval has passed since the last save.
  void saveIfDue();
  // Writes the mark now, as when the app is paused or quits.
  void save();

 private:
  const TimeSource& source_;
  Store& store_;
  const LocalZone& zone_;
  DateTime start_;
  Ticks monotonicStart_;
  Ticks lastSave_;
};

}  // namespace engine
