#pragma once

#include "engine/audio/audio_clip.h"

namespace engine {

// Where the device's voices sound: a fixed set of channels, each playing at most one clip. The
// device decides which channel a clip goes to and who owns it.
class VoiceOutput {
 public:
  virtual ~VoiceOutput() = default;

  virtual int channelCount() const = 0;
  virtual bool busy(int channel) const = 0;
  virtual bool play(int channel, const ClipHandle& clip, float volume, bool loop) = 0;
  virtual void halt(int channel) = 0;
  virtual void setVolume(int channel, float volume) = 0;
  virtual void advance(double seconds) = 0;
  virtual void setPaused(bool paused) = 0;
};

}  // namespace engine
