#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"

namespace engine {

// A place sounds come from, with its own volume: one clip of its own that play() restarts, and
// any number of one-shots that overlap it and each other. stop() silences all of them; a change
// of volume reaches the sounds already playing. Stops its sounds when destroyed.
class AudioSource {
 public:
  explicit AudioSource(AudioDevice& device) : device_(&device) {}
  ~AudioSource() { stop(); }
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;
  AudioSource(AudioSource&& other) noexcept;
  AudioSource& operator=(AudioSource&& other) noexcept;

  const ClipHandle& clip() const { return clip_; }
  void setClip(ClipHandle clip) { clip_ = std::move(clip); }

  float volume() const { return volume_; }
  void setVolume(float volume);  // 0..1

  bool loop() const { return loop_; }
  void setLoop(bool loop) { loop_ = loop; }  // applies from the next play()

  void play();  // the source's clip, from its start; does nothing without a clip
  void play(ClipHandle clip);
  void playOneShot(const ClipHandle& clip, float volumeScale = 1.0f);
  void stop();

  bool isPlaying() const { return playingCount() > 0; }
  int playingCount() const;  // its clip and one-shots still sounding

 private:
  struct OneShot {
    VoiceId voice;
    float scale;
  };

  AudioDevice* device_;
  ClipHandle clip_;
  float volume_ = 1.0f;
  bool loop_ = false;
  VoiceId main_;
  std::vector<OneShot> oneShots_;
};

}  // namespace engine
