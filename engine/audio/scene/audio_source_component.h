#pragma once

#include <optional>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/core/component.h"

namespace engine {

class TypeRegistry;

// A sound source on a scene object: the scene names its clip; code plays it, or plays other clips
// over it as one-shots. Without a device (a world with no sound) every call does nothing.
class AudioSourceComponent : public Component {
 public:
  std::string clip;  // a clip of the clip library, by name
  float volume = 1;
  bool loop = false;
  bool playOnAwake = false;

  void awake() override;
  void onDestroy() override;

  void Play();
  void Stop();
  void play(const ClipHandle& clip);
  void playOneShot(const ClipHandle& clip, float volumeScale = 1.0f);
  bool isPlaying() const { return source_ && source_->isPlaying(); }
  void setVolume(float v);
  void setLoop(bool on);
  // Looks a clip up by name in the world's clip library; empty when there is none.
  ClipHandle findClip(std::string_view name) const;

 private:
  std::optional<AudioSource> source_;
};

void registerAudioTypes(TypeRegistry& types);

}  // namespace engine
