/*
 * Finds when a layer falls silent: the latest gate end among its notes, plus start and release.
 */
#include "engine/audio/sound_patch.h"

#include <algorithm>

namespace engine {

float Layer::end() const {
  float gateEnd = length;
  if (!notes.empty()) {
    gateEnd = 0;
    for (const Note& note : notes) gateEnd = std::max(gateEnd, note.time + note.gate);
  }
  return start + gateEnd + envelope.release;
}

}  // namespace engine
