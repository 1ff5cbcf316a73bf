#pragma once

#include <chrono>

namespace engine {

// When the store's write-ahead log is copied into its database file.
struct CheckpointPolicy {
  // A log of this many pages is copied at once.
  int logPages = 1000;
  // A shorter one once no write has come for this long, so that a run of writes is copied together
  // and a power cut loses at most the writes of the last moment.
  std::chrono::milliseconds quiet{1000};
};

}  // namespace engine
