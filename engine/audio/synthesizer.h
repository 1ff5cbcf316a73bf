#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_patch.h"

namespace engine {

// Turns sound parameters into samples. Deterministic: the same patch gives the same samples on
// every run, its noise drawn from the patch's own seed.
class Synthesizer {
 public:
  static constexpr int kDefaultSampleRate = 44100;

  explicit Synthesizer(int sampleRate = kDefaultSampleRate);

  AudioClip render(const SoundPatch& patch) const;
  int sampleRate() const { return sampleRate_; }

 private:
  void renderNote(const Layer& layer, const Note& note, std::uint32_t& noise, std::span<float> out) const;

  int sampleRate_;
  std::vector<float> sineTable_;
};

}  // namespace engine
