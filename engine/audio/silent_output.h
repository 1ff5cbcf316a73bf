#pragma once

#include <vector>

#include "engine/audio/voice_output.h"

namespace engine {

// Channels without a sound card: a clip plays for its duration of the time the caller advances,
// so that "is it still playing?" has the same answer on every run.
class SilentOutput final : public VoiceOutput {
 public:
  explicit SilentOutput(int channels);

  int channelCount() const override { return static_cast<int>(channels_.size()); }
  bool busy(int channel) const override;
  bool play(int channel, const ClipHandle& clip, float volume, bool loop) override;
  void halt(int channel) override;
  void setVolume(int, float) override {}
  void advance(double seconds) override;
  void setPaused(bool paused) override { paused_ = paused; }

 private:
  struct Channel {
    double remaining = 0;
    bool looping = false;
  };
  std::vector<Channel> channels_;
  bool paused_ = false;
};

}  // namespace engine
