#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The parameters of one synthesized clip, as read from content/sounds/*.json. Times are seconds,
// frequencies hertz, gains linear. A value of 0 switches an optional stage off.

enum class Waveform { Sine, Square, Saw, Triangle, Noise };
enum class SweepCurve { Exponential, Linear };

struct Envelope {
  float attack = 0.002f;
  float decay = 0.05f;
  float sustain = 1.0f;  // level held after the decay, 0..1
  float release = 0.05f;
};

// A slow sine that moves pitch (vibrato) or level (tremolo) by `depth`.
struct Modulation {
  float rate = 0;
  float depth = 0;
};

// Band-pass peak of a vowel-like voice; `gain` 1 passes the centre frequency unchanged.
struct Formant {
  float frequency = 0;
  float q = 5;
  float gain = 1;
};

inline constexpr std::size_t kMaxFormants = 6;  // per layer

struct FrequencyModulation {
  float ratio = 0;    // modulator frequency over carrier frequency
  float index = 0;    // phase deviation, in cycles, at the start of a note
  float indexTo = 0;  // ... and at its end
};

// One note of a layer: `time` after the layer's start, held for `gate` seconds, then released.
struct Note {
  float time = 0;
  float gate = 0;
  float frequency = 0;
};

struct Layer {
  Waveform waveform = Waveform::Sine;
  float frequency = 440;  // for noise: the sample-and-hold rate, 0 = white noise
  float frequencyTo = 0;  // pitch sweep target over `sweepTime`, 0 = no sweep
  SweepCurve curve = SweepCurve::Exponential;
  float sweepTime = 0;  // 0 = the note's whole gate
  float duty = 0.5f;    // square wave high fraction
  float start = 0;
  float length = 0.1f;      // gate of a single note; unused when `notes` are given
  std::vector<Note> notes;  // a short sequence; empty = one note at `frequency`
  Envelope envelope;
  float gain = 1;

  Modulation vibrato;  // depth relative to the frequency
  Modulation jitter;   // random pitch wander: rate of change, relative depth
  Modulation tremolo;  // depth 0..1 of level
  FrequencyModulation fm;

  std::vector<Formant> formants;  // empty = no vowel filter
  float formantShiftTo = 1;       // formant frequencies multiplied by 1 → this over each note

  float lowpass = 0, lowpassTo = 0;  // one-pole cut-off, optionally swept over each note
  float highpass = 0, highpassTo = 0;
  float drive = 0;     // soft clipping amount, 0 = clean
  int crushBits = 0;   // quantisation depth, 0 = none
  int downsample = 0;  // hold every n-th sample, 0 or 1 = none

  float end() const;  // last sounding instant relative to the clip start
};

struct Echo {
  float delay = 0;
  float feedback = 0;
};

struct SoundPatch {
  std::string name;
  std::uint32_t seed = 1;
  std::vector<Layer> layers;
  Echo echo;
  float peakDecibels = -1;  // the peak is normalised to this level
  float duration = 0;       // fixed length (loops); 0 = until the sound has died away
  bool loop = false;        // meant to loop: its length is kept exactly
};

}  // namespace engine
