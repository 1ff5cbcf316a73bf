/*
 * Imitates playback by counting down each channel's remaining seconds whenever time is advanced.
 */
#include "engine/audio/silent_output.h"

namespace engine {

SilentOutput::SilentOutput(int channels) : channels_(static_cast<std::size_t>(channels)) {}

bool SilentOutput::busy(int channel) const {
  const Channel& c = channels_[static_cast<std::size_t>(channel)];
  return c.looping || c.remaining > 0;
}

bool SilentOutput::play(int channel, const ClipHandle& clip, float, bool loop) {
  Channel& c = channels_[static_cast<std::size_t>(channel)];
  c.remaining = clip->duration();
  // A clip of no length never loops, or the channel would stay busy until halted.
  c.looping = loop && c.remaining > 0;
  return true;
}

void SilentOutput::halt(int channel) { channels_[static_cast<std::size_t>(channel)] = {}; }

void SilentOutput::advance(double seconds) {
  if (paused_ || seconds <= 0) return;
  for (Channel& c : channels_) {
    // The count may fall below zero, which busy() treats as finished; looping channels are not
    // counted down.
    if (!c.looping) c.remaining -= seconds;
  }
}

}  // namespace engine
