#include "engine/audio/synthesizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace engine {

namespace {

constexpr int kSineSize = 4096;
constexpr int kControlBlock = 16;  // samples between updates of pitch, filters and modulation
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kMinRelease = 0.002f;  // no layer ends on a click
constexpr float kSilence = 0.001f;     // -60 dBFS: where a tail is cut

// Fractional part, also of negative phases (frequency modulation swings below zero).
float wrap(float phase) {
  auto whole = static_cast<float>(static_cast<std::int64_t>(phase));
  if (whole > phase) whole -= 1.0f;
  return phase - whole;
}

// One cycle of sine for a phase in [0, 1), from a table with linear interpolation.
float tableSine(const float* table, float phase) {
  const float index = phase * kSineSize;
  const int i = static_cast<int>(index) & (kSineSize - 1);
  return table[i] + (table[i + 1] - table[i]) * (index - static_cast<float>(static_cast<int>(index)));
}

// Next value in -1..1 of a small xorshift generator: bit-exact everywhere, unlike the standard
// library's distributions.
float nextNoise(std::uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return static_cast<float>(state) * (2.0f / 4294967295.0f) - 1.0f;
}

// Band-limits the jumps of the saw and square waves (polynomial band-limited step).
float polyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

// Soft clipper: a rational tanh that reaches ±1 at ±3.
float softClip(float x) {
  x = std::clamp(x, -3.0f, 3.0f);
  return x * (27.0f + x * x) / (27.0f + 9.0f * x * x);
}

float sweep(float from, float to, float x, SweepCurve curve) {
  if (to <= 0 || from <= 0 || to == from) return from;
  return curve == SweepCurve::Exponential ? from * std::pow(to / from, x) : from + (to - from) * x;
}

float curved(float x) { return (1.0f - x) * (1.0f - x); }  // close to an exponential fall, ends at 0

// Level of the envelope t seconds into a note whose gate lasts `gate`.
float envelopeAt(const Envelope& e, float gate, float t) {
  auto held = [&e](float s) {
    if (s < e.attack) return s / e.attack;
    s -= e.attack;
    if (s < e.decay) return e.sustain + (1.0f - e.sustain) * curved(s / e.decay);
    return e.sustain;
  };
  if (t < gate) return held(t);
  const float release = std::max(e.release, kMinRelease);
  const float r = (t - gate) / release;
  return r >= 1.0f ? 0.0f : held(gate) * curved(r);
}

float onePoleCoefficient(float cutoff, float sampleRate) {
  return 1.0f - std::exp(-kTwoPi * std::min(cutoff, 0.45f * sampleRate) / sampleRate);
}

// Band-pass biquad with unity gain at its centre, in the transposed direct form.
struct BandPass {
  float b0 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;

  void tune(float centre, float q, float sampleRate) {
    const float w = kTwoPi * std::min(centre, 0.45f * sampleRate) / sampleRate;
    const float alpha = std::sin(w) / (2.0f * q);
    const float norm = 1.0f / (1.0f + alpha);
    b0 = alpha * norm;
    a1 = -2.0f * std::cos(w) * norm;
    a2 = (1.0f - alpha) * norm;
  }
  float process(float x) {
    const float y = b0 * x + z1;
    z1 = z2 - a1 * y;
    z2 = -b0 * x - a2 * y;
    return y;
  }
};

std::size_t toSamples(float seconds, int sampleRate) {
  return static_cast<std::size_t>(std::lround(std::max(seconds, 0.0f) * static_cast<float>(sampleRate)));
}

float echoTail(const Echo& echo) {
  if (echo.delay <= 0 || echo.feedback <= 0) return 0;
  const float repeats = std::ceil(std::log(kSilence) / std::log(echo.feedback));
  return std::min(echo.delay * repeats, 3.0f);
}

}  // namespace

Synthesizer::Synthesizer(int sampleRate) : sampleRate_(sampleRate), sineTable_(kSineSize + 1) {
  if (sampleRate_ < 8000) throw std::invalid_argument("Synthesizer: sample rate below 8000 Hz");
  for (int i = 0; i <= kSineSize; ++i) sineTable_[i] = std::sin(kTwoPi * static_cast<float>(i) / kSineSize);
}

void Synthesizer::renderNote(const Layer& layer, const Note& note, std::uint32_t& noise, std::span<float> out) const {
  const float rate = static_cast<float>(sampleRate_);
  const std::size_t first = toSamples(layer.start + note.time, sampleRate_);
  // Whole blocks: `out` ends in one block of slack for the last one.
  if (first + kControlBlock > out.size()) return;
  const float release = std::max(layer.envelope.release, kMinRelease);
  const std::size_t count = std::min(toSamples(note.gate + release, sampleRate_), out.size() - kControlBlock - first);
  const float sweepTime = layer.sweepTime > 0 ? layer.sweepTime : note.gate;
  const float nyquistLimit = 0.45f * rate;
  const float blockSeconds = kControlBlock / rate;
  const float* table = sineTable_.data();

  auto levelAt = [&](float t) {
    float level = envelopeAt(layer.envelope, note.gate, t);
    if (layer.tremolo.depth > 0)
      level *= 1.0f - layer.tremolo.depth * (0.5f + 0.5f * tableSine(table, wrap(layer.tremolo.rate * t)));
    return level;
  };

  // Settings read in the sample loops, copied so that writes to `out` cannot alias them.
  const Waveform waveform = layer.waveform;
  const float duty = layer.duty, fmRatio = layer.fm.ratio, drive = layer.drive, gain = layer.gain;
  const bool lowpass = layer.lowpass > 0, highpass = layer.highpass > 0;
  const std::size_t formantCount = std::min(layer.formants.size(), kMaxFormants);
  std::array<float, kMaxFormants> formantGains{};
  for (std::size_t f = 0; f < formantCount; ++f) formantGains[f] = layer.formants[f].gain;
  const float crushSteps = layer.crushBits > 0 ? std::exp2(static_cast<float>(layer.crushBits - 1)) : 0;
  const float driveNorm = drive > 0 ? 1.0f / softClip(drive) : 0;
  const int downsample = std::max(layer.downsample, 1);
  const float wanderPole = 1.0f - std::exp(-kTwoPi * layer.jitter.rate * blockSeconds);
  const float wanderScale = wanderPole > 0 ? 1.0f / std::sqrt(wanderPole / (2.0f - wanderPole)) : 0;

  // Every wave starts at a zero crossing, so that notes start without a thump.
  float phase = waveform == Waveform::Triangle ? 0.25f : waveform == Waveform::Saw ? 0.5f : 0.0f;
  float modPhase = 0, holdPhase = 1, held = 0, wander = 0;
  float lowState = 0, highState = 0, crushHold = 0, lowA = 0, highA = 0, nextLevel = 0;
  std::array<BandPass, kMaxFormants> bands{};
  std::array<float, kControlBlock> block{};

  // Pitch, filters and level move once a block of samples, the level interpolated across it.
  for (std::size_t begin = 0; begin < count; begin += kControlBlock) {
    const float t = static_cast<float>(begin) / rate;
    const float across = note.gate > 0 ? std::min(t / note.gate, 1.0f) : 1.0f;
    const bool firstBlock = begin == 0;

    float frequency = sweep(note.frequency, layer.frequencyTo, std::min(t / sweepTime, 1.0f), layer.curve);
    if (layer.vibrato.depth > 0)
      frequency *= 1.0f + layer.vibrato.depth * tableSine(table, wrap(layer.vibrato.rate * t));
    if (layer.jitter.depth > 0) {
      wander += wanderPole * (nextNoise(noise) - wander);
      frequency *= std::max(0.0f, 1.0f + layer.jitter.depth * wander * wanderScale);
    }
    const float increment = std::min(frequency, nyquistLimit) / rate;
    const float fmIndex = layer.fm.index + (layer.fm.indexTo - layer.fm.index) * across;
    // Fixed settings are worked out once, swept ones every block.
    if (lowpass && (firstBlock || layer.lowpassTo != layer.lowpass))
      lowA = onePoleCoefficient(sweep(layer.lowpass, layer.lowpassTo, across, SweepCurve::Exponential), rate);
    if (highpass && (firstBlock || layer.highpassTo != layer.highpass))
      highA = onePoleCoefficient(sweep(layer.highpass, layer.highpassTo, across, SweepCurve::Exponential), rate);
    if (firstBlock || layer.formantShiftTo != 1.0f) {
      const float shift = sweep(1.0f, layer.formantShiftTo, across, SweepCurve::Exponential);
      for (std::size_t f = 0; f < formantCount; ++f)
        bands[f].tune(layer.formants[f].frequency * shift, layer.formants[f].q, rate);
    }

    // Oscillator. A phase-modulated wave skips the band-limiting, which assumes a steady phase.
    auto oscillate = [&](auto wave) {
      if (fmRatio > 0) {
        for (int j = 0; j < kControlBlock; ++j) {
          block[j] = wave(wrap(phase + fmIndex * tableSine(table, modPhase)), 0.0f);
          phase += increment;
          if (phase >= 1.0f) phase -= 1.0f;
          modPhase = wrap(modPhase + increment * fmRatio);
        }
      } else {
        for (int j = 0; j < kControlBlock; ++j) {
          block[j] = wave(phase, increment);
          phase += increment;
          if (phase >= 1.0f) phase -= 1.0f;
        }
      }
    };
    switch (waveform) {
      case Waveform::Sine: oscillate([table](float p, float) { return tableSine(table, p); }); break;
      case Waveform::Square:
        // Centred on zero whatever the duty, so that narrow pulses carry no offset.
        oscillate([duty, centre = 1.0f - 2.0f * duty](float p, float dt) {
          const float fall = p < duty ? p + 1.0f - duty : p - duty;  // phase since the falling edge
          return (p < duty ? 1.0f : -1.0f) + centre + polyBlep(p, dt) - polyBlep(fall, dt);
        });
        break;
      case Waveform::Saw: oscillate([](float p, float dt) { return 2.0f * p - 1.0f - polyBlep(p, dt); }); break;
      case Waveform::Triangle: oscillate([](float p, float) { return 4.0f * std::fabs(p - 0.5f) - 1.0f; }); break;
      case Waveform::Noise:
        if (increment <= 0) {
          for (int j = 0; j < kControlBlock; ++j) block[j] = nextNoise(noise);
          break;
        }
        for (int j = 0; j < kControlBlock; ++j) {
          holdPhase += increment;
          if (holdPhase >= 1.0f) {
            holdPhase -= 1.0f;
            held = nextNoise(noise);
          }
          block[j] = held;
        }
        break;
    }

    // Filters.
    if (formantCount > 0) {
      std::array<float, kControlBlock> voiced{};
      for (std::size_t f = 0; f < formantCount; ++f) {
        BandPass band = bands[f];  // a local copy keeps the filter state in registers
        for (int j = 0; j < kControlBlock; ++j) voiced[j] += formantGains[f] * band.process(block[j]);
        bands[f] = band;
      }
      block = voiced;
    }
    if (highpass) {
      for (int j = 0; j < kControlBlock; ++j) {
        highState += highA * (block[j] - highState);
        block[j] -= highState;
      }
    }
    if (lowpass) {
      for (int j = 0; j < kControlBlock; ++j) {
        lowState += lowA * (block[j] - lowState);
        block[j] = lowState;
      }
    }

    // Level, then the effects that colour it.
    const float level = firstBlock ? levelAt(t) : nextLevel;
    nextLevel = levelAt(t + blockSeconds);
    const float levelStep = (nextLevel - level) / kControlBlock;
    for (int j = 0; j < kControlBlock; ++j) block[j] *= level + levelStep * static_cast<float>(j);
    if (drive > 0) {
      for (int j = 0; j < kControlBlock; ++j) block[j] = softClip(block[j] * drive) * driveNorm;
    }
    if (crushSteps > 0) {
      for (int j = 0; j < kControlBlock; ++j) block[j] = std::nearbyint(block[j] * crushSteps) / crushSteps;
    }
    if (downsample > 1) {
      for (int j = 0; j < kControlBlock; ++j) {
        if ((begin + static_cast<std::size_t>(j)) % static_cast<std::size_t>(downsample) == 0) crushHold = block[j];
        block[j] = crushHold;
      }
    }
    float* target = out.data() + first + begin;
    for (int j = 0; j < kControlBlock; ++j) target[j] += block[j] * gain;
  }
}

AudioClip Synthesizer::render(const SoundPatch& patch) const {
  float end = 0;
  for (const Layer& layer : patch.layers) end = std::max(end, layer.end() + kMinRelease);
  end += echoTail(patch.echo);
  const std::size_t fixed = toSamples(patch.duration, sampleRate_);
  const std::size_t length = std::max(toSamples(end, sampleRate_), fixed);
  std::vector<float> samples(length + kControlBlock, 0.0f);

  for (std::size_t l = 0; l < patch.layers.size(); ++l) {
    const Layer& layer = patch.layers[l];
    std::uint32_t noise = (patch.seed ^ (0x9E3779B9u * static_cast<std::uint32_t>(l + 1))) | 1u;
    if (layer.notes.empty()) {
      renderNote(layer, Note{0, layer.length, layer.frequency}, noise, samples);
    } else {
      for (const Note& note : layer.notes) renderNote(layer, note, noise, samples);
    }
  }
  samples.resize(length);

  if (patch.echo.delay > 0 && patch.echo.feedback > 0) {
    const std::size_t delay = std::max<std::size_t>(1, toSamples(patch.echo.delay, sampleRate_));
    for (std::size_t i = delay; i < samples.size(); ++i) samples[i] += patch.echo.feedback * samples[i - delay];
  }

  if (fixed > 0) {
    // A loop folds what rings past its end back onto its start, so that it repeats seamlessly.
    if (patch.loop) {
      for (std::size_t i = fixed; i < samples.size(); ++i) samples[i % fixed] += samples[i];
    }
    samples.resize(fixed);
  }

  float peak = 0;
  for (float x : samples) peak = std::max(peak, std::fabs(x));
  if (peak > 0) {
    const float gain = std::pow(10.0f, patch.peakDecibels / 20.0f) / peak;
    for (float& x : samples) x *= gain;
  }

  if (!patch.loop) {
    if (fixed == 0) {
      std::size_t last = samples.size();
      while (last > 0 && std::fabs(samples[last - 1]) < kSilence) --last;
      samples.resize(last);
    }
    // A short fade keeps a cut tail from clicking.
    const std::size_t fade = std::min<std::size_t>(samples.size(), toSamples(0.004f, sampleRate_));
    for (std::size_t i = 0; i < fade; ++i)
      samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
  }
  return AudioClip(patch.name, std::move(samples), sampleRate_);
}

}  // namespace engine
