#include "engine/audio/audio_device.h"

#include <dlfcn.h>

#include <algorithm>

#include "engine/audio/mixer_output.h"
#include "engine/audio/silent_output.h"

namespace engine {
namespace {

void ignoreAlsaMessage(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                       const char* /*format*/, ...) {}

// alsa-lib prints every step of a failed open on stderr, a page of lines on a machine without a
// card; the one reason that matters comes back through SDL. SDL loads the library itself when it
// tries ALSA, so it is looked up here only if it is there at all.
void quietAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
  if (alsa == nullptr) alsa = dlopen("libasound.so.2", RTLD_NOW);
  if (alsa == nullptr) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto* setHandler = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
    setHandler(&ignoreAlsaMessage);
  }
  // Kept loaded: the handler must stay set for SDL's own use of the library.
}

}  // namespace

AudioDevice::AudioDevice(const AudioSettings& settings) : settings_(settings) {
  settings_.voices = std::clamp(settings.voices, 1, 256);
  output_ = std::make_unique<SilentOutput>(settings_.voices);
  owners_.assign(static_cast<std::size_t>(output_->channelCount()), 0);
  if (settings.headless) {
    silentReason_ = "headless run";
  } else {
    cardPending_ = true;
    silentReason_ = "the sound card is not open yet";
    if (!settings.cardLater) openCard();
  }
}

void AudioDevice::openCard() {
  if (!cardPending_) return;
  cardPending_ = false;
  quietAlsa();
  auto card = MixerOutput::open(settings_, silentReason_);
  if (!card) return;
  // The silent output stays to answer for the card, by the frames' time.
  if (timedByFrames_) timing_ = std::move(output_);
  output_ = std::move(card);
  silent_ = false;
  silentReason_.clear();
  // Timed by the frames, the voices started before the card keep their channels.
  if (!timing_) owners_.assign(static_cast<std::size_t>(logic().channelCount()), 0);
  if (paused_) output_->setPaused(true);
}

AudioDevice::~AudioDevice() = default;

int AudioDevice::voices() const { return logic().channelCount(); }

bool AudioDevice::owns(VoiceId voice) const {
  return voice.serial != 0 && voice.channel >= 0 && voice.channel < static_cast<int>(owners_.size()) &&
         owners_[static_cast<std::size_t>(voice.channel)] == voice.serial;
}

VoiceId AudioDevice::start(const ClipHandle& clip, float volume, bool loop, SoundOp op) {
  if (!clip) return {};
  volume = std::clamp(volume, 0.0f, 1.0f);
  if (observer_) observer_(SoundStart{op, clip->name(), volume});
  for (int channel = 0; channel < logic().channelCount(); ++channel) {
    if (logic().busy(channel)) continue;
    if (timing_) {
      timing_->play(channel, clip, volume, loop);
      if (channel < output_->channelCount()) output_->play(channel, clip, volume, loop);
    } else if (!output_->play(channel, clip, volume, loop)) {
      return {};
    }
    const VoiceId voice{channel, nextSerial_++};
    owners_[static_cast<std::size_t>(channel)] = voice.serial;
    return voice;
  }
  return {};
}

bool AudioDevice::isPlaying(VoiceId voice) const { return owns(voice) && logic().busy(voice.channel); }

void AudioDevice::stop(VoiceId voice) {
  if (!owns(voice)) return;
  if (timing_) timing_->halt(voice.channel);
  if (voice.channel < output_->channelCount()) output_->halt(voice.channel);
  owners_[static_cast<std::size_t>(voice.channel)] = 0;
}

void AudioDevice::setVolume(VoiceId voice, float volume) {
  if (owns(voice) && voice.channel < output_->channelCount()) {
    output_->setVolume(voice.channel, std::clamp(volume, 0.0f, 1.0f));
  }
}

void AudioDevice::update(double seconds) {
  output_->advance(seconds);
  if (timing_) timing_->advance(seconds);
}

void AudioDevice::pause() {
  paused_ = true;
  output_->setPaused(true);
  if (timing_) timing_->setPaused(true);
}

void AudioDevice::resume() {
  paused_ = false;
  output_->setPaused(false);
  if (timing_) timing_->setPaused(false);
}

}  // namespace engine
