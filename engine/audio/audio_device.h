#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_settings.h"

namespace engine {

class VoiceOutput;

enum class SoundOp { Play, OneShot };

// What the device reports when a clip is asked to start, e.g. for the run's trace.
struct SoundStart {
  SoundOp op;
  std::string_view clip;
  float volume;  // the level it plays at: the source's volume times any one-shot scale
};
using SoundStartObserver = std::function<void(const SoundStart&)>;

// One clip sounding on one channel. Stays valid after the clip ends; it then simply no longer
// plays.
struct VoiceId {
  int channel = -1;
  std::uint64_t serial = 0;
};

// The game's sound output: SDL_mixer on the sound card, or a silent stand-in when the run is
// headless or no card opens, so that the game never fails for lack of sound. A silent device
// tracks each clip by its duration over the time passed to update(), so headless runs answer
// "still playing?" the same way every time. Sources hold on to their device: it must outlive them.
class AudioDevice {
 public:
  explicit AudioDevice(const AudioSettings& settings = {});
  ~AudioDevice();
  // Opens the sound card of settings made with `cardLater`, before anything plays: the device
  // stays silent when none opens. Does nothing otherwise, or when already done.
  void openCard();
  // Before openCard(): what plays and what has ended is answered by the time passed to update(),
  // as on a silent device, while the card sounds. So the game hears the same with a card or
  // without one, and a recorded run and its headless replay go the same way.
  void timeByFrames() { timedByFrames_ = true; }
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool isSilent() const { return silent_; }
  const std::string& silentReason() const { return silentReason_; }  // empty on a sound card
  int voices() const;

  void setStartObserver(SoundStartObserver observer) { observer_ = std::move(observer); }

  // Starts a clip on a free channel. The observer hears of every start, also one that finds all
  // channels taken: that clip is dropped and the returned voice never plays.
  VoiceId start(const ClipHandle& clip, float volume, bool loop, SoundOp op);
  bool isPlaying(VoiceId voice) const;
  void stop(VoiceId voice);
  void setVolume(VoiceId voice, float volume);

  // Once a frame with the unscaled frame time: sound plays in real time whatever the time scale.
  // Only a silent device needs it; a sound card keeps its own time.
  void update(double seconds);
  void pause();  // e.g. while the app is in the background
  void resume();

 private:
  bool owns(VoiceId voice) const;
  // Whose channels decide what plays: the timing's, when a card sounds by the frames' time.
  const VoiceOutput& logic() const { return timing_ ? *timing_ : *output_; }
  VoiceOutput& logic() { return timing_ ? *timing_ : *output_; }

  AudioSettings settings_;
  std::unique_ptr<VoiceOutput> output_;
  std::unique_ptr<VoiceOutput> timing_;  // see timeByFrames()
  bool timedByFrames_ = false;
  bool silent_ = true;
  bool cardPending_ = false;
  bool paused_ = false;
  std::string silentReason_;
  std::vector<std::uint64_t> owners_;  // serial of the voice last started on each channel
  std::uint64_t nextSerial_ = 1;
  SoundStartObserver observer_;
};

}  // namespace engine
