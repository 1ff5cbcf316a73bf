/*
 * Plays sounds through a device it does not own, holding only the voice ids the device hands out:
 * one for its own clip and a list for one-shots. A voice's loudness is the source's volume times
 * the scale kept beside its id. Ids must never be held by two sources, so moves and stop() reset
 * them.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <utility>

namespace engine {

AudioSource::AudioSource(AudioSource&& other) noexcept
    : device_(other.device_),
      clip_(std::move(other.clip_)),
      volume_(other.volume_),
      loop_(other.loop_),
      main_(std::exchange(other.main_, {})),
      oneShots_(std::move(other.oneShots_)) {
  other.oneShots_.clear();
}

AudioSource& AudioSource::operator=(AudioSource&& other) noexcept {
  if (this != &other) {
    // The ids held so far are overwritten below, so their voices must be silenced first; nothing
    // could stop them afterwards.
    stop();
    device_ = other.device_;
    clip_ = std::move(other.clip_);
    volume_ = other.volume_;
    loop_ = other.loop_;
    // The other source has to forget its voice, or its destructor would stop a sound that now
    // belongs here.
    main_ = std::exchange(other.main_, {});
    oneShots_ = std::move(other.oneShots_);
    other.oneShots_.clear();
  }
  return *this;
}

void AudioSource::setVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  device_->setVolume(main_, volume_);
  for (const OneShot& shot : oneShots_) device_->setVolume(shot.voice, volume_ * shot.scale);
}

void AudioSource::play() {
  if (!clip_) return;
  device_->stop(main_);
  main_ = device_->start(clip_, volume_, loop_, SoundOp::Play);
}

void AudioSource::play(ClipHandle clip) {
  clip_ = std::move(clip);
  play();
}

void AudioSource::playOneShot(const ClipHandle& clip, float volumeScale) {
  if (!clip) return;
  // Finished one-shots are dropped here, so the list does not grow with each shot fired.
  std::erase_if(oneShots_, [this](const OneShot& shot) { return !device_->isPlaying(shot.voice); });
  const float scale = std::max(volumeScale, 0.0f);
  const VoiceId voice = device_->start(clip, volume_ * scale, false, SoundOp::OneShot);
  if (device_->isPlaying(voice)) oneShots_.push_back({voice, scale});
}

void AudioSource::stop() {
  device_->stop(main_);
  main_ = {};
  for (const OneShot& shot : oneShots_) device_->stop(shot.voice);
  oneShots_.clear();
}

int AudioSource::playingCount() const {
  int count = device_->isPlaying(main_) ? 1 : 0;
  for (const OneShot& shot : oneShots_) count += device_->isPlaying(shot.voice) ? 1 : 0;
  return count;
}

}  // namespace engine
