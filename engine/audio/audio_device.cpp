#include "engine/audio/audio_device.h"

#include <algorithm>

#include "engine/audio/mixer_output.h"
#include "engine/audio/silent_output.h"

namespace engine {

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
  auto card = MixerOutput::open(settings_, silentReason_);
  if (!card) return;
  output_ = std::move(card);
  silent_ = false;
  silentReason_.clear();
  owners_.assign(static_cast<std::size_t>(output_->channelCount()), 0);
  if (paused_) output_->setPaused(true);
}

AudioDevice::~AudioDevice() = default;

int AudioDevice::voices() const { return output_->channelCount(); }

bool AudioDevice::owns(VoiceId voice) const {
  return voice.serial != 0 && voice.channel >= 0 && voice.channel < static_cast<int>(owners_.size()) &&
         owners_[static_cast<std::size_t>(voice.channel)] == voice.serial;
}

VoiceId AudioDevice::start(const ClipHandle& clip, float volume, bool loop, SoundOp op) {
  if (!clip) return {};
  volume = std::clamp(volume, 0.0f, 1.0f);
  if (observer_) observer_(SoundStart{op, clip->name(), volume});
  for (int channel = 0; channel < output_->channelCount(); ++channel) {
    if (output_->busy(channel)) continue;
    if (!output_->play(channel, clip, volume, loop)) return {};
    const VoiceId voice{channel, nextSerial_++};
    owners_[static_cast<std::size_t>(channel)] = voice.serial;
    return voice;
  }
  return {};
}

bool AudioDevice::isPlaying(VoiceId voice) const { return owns(voice) && output_->busy(voice.channel); }

void AudioDevice::stop(VoiceId voice) {
  if (!owns(voice)) return;
  output_->halt(voice.channel);
  owners_[static_cast<std::size_t>(voice.channel)] = 0;
}

void AudioDevice::setVolume(VoiceId voice, float volume) {
  if (owns(voice)) output_->setVolume(voice.channel, std::clamp(volume, 0.0f, 1.0f));
}

void AudioDevice::update(double seconds) { output_->advance(seconds); }
void AudioDevice::pause() {
  paused_ = true;
  output_->setPaused(true);
}

void AudioDevice::resume() {
  paused_ = false;
  output_->setPaused(false);
}

}  // namespace engine
