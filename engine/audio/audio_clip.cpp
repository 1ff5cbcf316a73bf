/*
 * Holds a sound's samples and measures their peak, RMS and clipping, with a conversion from
 * amplitude to decibels.
 */
#include "engine/audio/audio_clip.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate) {
  // duration() divides by the rate.
  if (sampleRate_ <= 0) throw std::invalid_argument("AudioClip: sample rate must be positive");
}

ClipLevels measureLevels(std::span<const float> samples) {
  ClipLevels levels;
  double sumOfSquares = 0;
  for (float x : samples) {
    const float a = std::fabs(x);
    levels.peak = std::max(levels.peak, a);
    if (a >= 1.0f) ++levels.clipped;
    sumOfSquares += static_cast<double>(x) * x;
  }
  // Samples 1, -1, 0, 0 give sqrt(2 / 4) = 0.707; an empty span keeps 0.
  if (!samples.empty()) levels.rms = static_cast<float>(std::sqrt(sumOfSquares / samples.size()));
  return levels;
}

float toDecibels(float amplitude) {
  if (amplitude <= 0) return -std::numeric_limits<float>::infinity();
  // Half amplitude gives about -6 dB.
  return 20.0f * std::log10(amplitude);
}

}  // namespace engine
