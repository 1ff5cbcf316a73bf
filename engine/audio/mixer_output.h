#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_settings.h"
#include "engine/audio/voice_output.h"

struct Mix_Chunk;

namespace engine {

// Channels of SDL_mixer on a sound card. Only one can be open in a process, as SDL_mixer has one
// output. A clip is converted to the card's format the first time it plays, and kept.
class MixerOutput final : public VoiceOutput {
 public:
  // The opened output, or nullptr with `reason` telling why there is none.
  static std::unique_ptr<MixerOutput> open(const AudioSettings& settings, std::string& reason);
  ~MixerOutput() override;
  MixerOutput(const MixerOutput&) = delete;
  MixerOutput& operator=(const MixerOutput&) = delete;

  int channelCount() const override { return channels_; }
  bool busy(int channel) const override;
  bool play(int channel, const ClipHandle& clip, float volume, bool loop) override;
  void halt(int channel) override;
  void setVolume(int channel, float volume) override;
  void advance(double) override {}
  void setPaused(bool paused) override;

 private:
  MixerOutput(int frequency, int outputChannels, int channels);
  Mix_Chunk* chunkFor(const ClipHandle& clip);

  struct Converted {
    ClipHandle clip;  // keeps the key alive
    std::vector<unsigned char> pcm;
    Mix_Chunk* chunk = nullptr;
  };
  int frequency_;
  int outputChannels_;
  int channels_;
  std::unordered_map<const AudioClip*, Converted> converted_;
};

}  // namespace engine
