#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A sound ready to play: mono samples in -1..1 at a sample rate. Immutable once made, so one clip
// is shared by every source that plays it.
class AudioClip {
 public:
  AudioClip(std::string name, std::vector<float> samples, int sampleRate);

  const std::string& name() const { return name_; }
  std::span<const float> samples() const { return samples_; }
  int sampleRate() const { return sampleRate_; }
  double duration() const { return static_cast<double>(samples_.size()) / sampleRate_; }

 private:
  std::string name_;
  std::vector<float> samples_;
  int sampleRate_;
};

using ClipHandle = std::shared_ptr<const AudioClip>;

struct ClipLevels {
  float peak = 0;  // largest absolute sample
  float rms = 0;
  std::size_t clipped = 0;  // samples at or beyond full scale
};

ClipLevels measureLevels(std::span<const float> samples);
float toDecibels(float amplitude);  // full scale = 0 dB; silence = -inf

}  // namespace engine
