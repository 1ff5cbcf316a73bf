/*
 * Ties an audio source to the life of a scene object: awake() creates it from the public fields,
 * onDestroy() drops it and thereby stops its sounds. In between, calls are forwarded to it, or
 * ignored while it does not exist.
 */
#include "engine/audio/scene/audio_source_component.h"

#include "engine/audio/audio_device.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"

namespace engine {

void AudioSourceComponent::awake() {
  AudioDevice* device = world().service<AudioDevice>();
  if (!device) return;
  source_.emplace(*device);
  // Volume, loop and clip go in before Play(), because the source reads them when it starts a
  // voice.
  source_->setVolume(volume);
  source_->setLoop(loop);
  if (!clip.empty()) source_->setClip(findClip(clip));
  if (playOnAwake) Play();
}

void AudioSourceComponent::onDestroy() { source_.reset(); }

ClipHandle AudioSourceComponent::findClip(std::string_view name) const {
  const ClipLibrary* clips = world().service<ClipLibrary>();
  return clips ? clips->find(name) : nullptr;
}

void AudioSourceComponent::Play() {
  if (source_) source_->play();
}

void AudioSourceComponent::Stop() {
  if (source_) source_->stop();
}

void AudioSourceComponent::play(const ClipHandle& c) {
  // An empty handle is refused here, as the source would otherwise replace its own clip with it.
  if (source_ && c) source_->play(c);
}

void AudioSourceComponent::playOneShot(const ClipHandle& c, float volumeScale) {
  if (source_ && c) source_->playOneShot(c, volumeScale);
}

void AudioSourceComponent::setVolume(float v) {
  // The field is written even without a source, so a value set before awake() is picked up there.
  volume = v;
  if (source_) source_->setVolume(v);
}

void AudioSourceComponent::setLoop(bool on) {
  loop = on;
  if (source_) source_->setLoop(on);
}

void registerAudioTypes(TypeRegistry& types) {
  types.add<AudioSourceComponent>("AudioSource")
      .field("clip", &AudioSourceComponent::clip)
      .field("volume", &AudioSourceComponent::volume)
      .field("loop", &AudioSourceComponent::loop)
      .field("playOnAwake", &AudioSourceComponent::playOnAwake)
      .method<&AudioSourceComponent::Play>("Play")
      .method<&AudioSourceComponent::Stop>("Stop");
}

}  // namespace engine
