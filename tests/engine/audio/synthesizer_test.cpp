/*
 * Renders short sounds from JSON parameters and measures the samples to check pitch, envelope,
 * level, filters, variants and loops. Most tests go through render, which wraps the layers in a
 * one-clip document, parses it and synthesises the first patch. The result is then judged by
 * crossingRate for pitch and by rms for loudness over a time window. Because the peak is
 * normalised, loudness is mostly compared as a ratio within one clip. Windows stay clear of the
 * moments where notes or envelope stages change.
 */
#include "engine/audio/synthesizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/audio/sound_file.h"

namespace engine {
namespace {

constexpr int kRate = 44100;

// Clip keys go in ahead of the layers, and the comma is added only when there are some: "seed": 7
// gives {"name": "test", "seed": 7, "layers": [...]}. Bad parameters throw from the parser and
// fail the calling test.
AudioClip render(const std::string& layers, const std::string& clipKeys = "") {
  const std::string text = R"({"clips": [{"name": "test", )" + clipKeys + (clipKeys.empty() ? "" : ", ") +
                           R"("layers": [)" + layers + "]}]}";
  const std::vector<SoundPatch> patches = parseSoundPatches(text, "test.json");
  return Synthesizer(kRate).render(patches.at(0));
}

// Upward zero crossings per second between two instants: the pitch of a plain tone.
double crossingRate(const AudioClip& clip, double from, double to) {
  // The end of the window is clamped to the clip but its start is not, so from must lie before the
  // clip's end; b - a is unsigned.
  const auto samples = clip.samples();
  const auto a = static_cast<std::size_t>(from * kRate),
             b = std::min(samples.size(), static_cast<std::size_t>(to * kRate));
  int crossings = 0;
  // The loop starts one past a because each step looks at the sample before. A 441 Hz tone over
  // 0.4 s gives about 176 crossings, and 176 / 0.4 = 440.
  for (std::size_t i = a + 1; i < b; ++i) crossings += (samples[i - 1] < 0 && samples[i] >= 0) ? 1 : 0;
  return crossings / (static_cast<double>(b - a) / kRate);
}

// Takes the same kind of window as crossingRate, with the same need for a start inside the clip. A
// steady sine of amplitude A measures about 0.71 A.
double rms(const AudioClip& clip, double from, double to) {
  const auto samples = clip.samples();
  const auto a = static_cast<std::size_t>(from * kRate),
             b = std::min(samples.size(), static_cast<std::size_t>(to * kRate));
  double sum = 0;
  for (std::size_t i = a; i < b; ++i) sum += samples[i] * samples[i];
  return std::sqrt(sum / static_cast<double>(b - a));
}

TEST(Synthesizer, EveryWaveSoundsAtItsPitch) {
  for (const char* wave : {"sine", "square", "saw", "triangle"}) {
    const AudioClip clip =
        render(std::string(R"({"wave": ")") + wave + R"(", "freq": 441, "length": 0.5, "sustain": 1})");
    // The window skips the onset and the end. One crossing more or less in 0.4 s shifts the result
    // by 2.5 Hz, well within the 8.8 Hz allowed.
    EXPECT_NEAR(crossingRate(clip, 0.05, 0.45), 441, 441 * 0.02) << wave;
  }
}

TEST(Synthesizer, PitchSweepsToItsTarget) {
  const AudioClip exponential = render(R"({"wave": "sine", "freq": 200, "to": 800, "length": 0.6})");
  // In a window of 0.05 s one crossing counts for 20 Hz, so the tolerance allows two of them. The
  // expected values lie a little inside 200 and 800 because the pitch moves during the window.
  EXPECT_NEAR(crossingRate(exponential, 0.0, 0.05), 220, 40);
  EXPECT_NEAR(crossingRate(exponential, 0.55, 0.6), 790, 40);
  // Halfway along an exponential sweep the pitch is the geometric mean; a linear one the mean.
  EXPECT_NEAR(crossingRate(exponential, 0.28, 0.32), 400, 40);
  const AudioClip linear = render(R"({"wave": "sine", "freq": 200, "to": 800, "curve": "linear", "length": 0.6})");
  // (200 + 800) / 2 = 500, against sqrt(200 * 800) = 400 for the exponential sweep; a tolerance of
  // 40 keeps the two curves apart.
  EXPECT_NEAR(crossingRate(linear, 0.28, 0.32), 500, 40);
}

TEST(Synthesizer, EnvelopeShapesTheLevelAndTheLength) {
  const AudioClip clip = render(
      R"({"wave": "sine", "freq": 500, "attack": 0.1, "decay": 0.1, "sustain": 0.5, "length": 0.4, "release": 0.2})");
  EXPECT_LT(rms(clip, 0.0, 0.02), 0.2 * rms(clip, 0.09, 0.11));             // rising
  // The attack peaks at 0.1 s, in the middle of the second window. The first lies after the decay
  // ends at 0.2 s and before the release begins at 0.4 s.
  EXPECT_NEAR(rms(clip, 0.25, 0.35) / rms(clip, 0.095, 0.105), 0.5, 0.06);  // held at the sustain level
  // Held for 0.4 s, released over 0.2 s, the silent tail cut.
  EXPECT_GT(clip.duration(), 0.5);
  // 0.4 + 0.2 = 0.6 s is the longest it can sound, plus a small margin.
  EXPECT_LE(clip.duration(), 0.61);
}

TEST(Synthesizer, HitWithoutLengthLastsThroughItsDecay) {
  // With no length given, the stages set the duration: 0.001 + 0.3 + 0.01 = 0.311 s, just under
  // the upper bound.
  const AudioClip clip =
      render(R"({"wave": "sine", "freq": 500, "attack": 0.001, "decay": 0.3, "sustain": 0, "release": 0.01})");
  EXPECT_GT(clip.duration(), 0.25);
  EXPECT_LE(clip.duration(), 0.32);
}

TEST(Synthesizer, NotesPlayInSequenceAndRestsAreSilent) {
  const AudioClip clip = render(R"({"wave": "sine", "notes": "A4 - A5", "step": 0.2, "release": 0.01})");
  // Each step takes 0.2 s: A4 from 0, the rest from 0.2 and A5 from 0.4. The rest is measured from
  // 0.23 so that the 0.01 s release of A4 has died away.
  EXPECT_NEAR(crossingRate(clip, 0.02, 0.18), 440, 15);
  EXPECT_LT(rms(clip, 0.23, 0.38), 1e-3);
  EXPECT_NEAR(crossingRate(clip, 0.42, 0.58), 880, 20);
}

TEST(Synthesizer, PeakIsNormalisedToItsLevel) {
  // The empty keys leave peak_db out, so the first case checks the default of -1 dB.
  for (const auto& [keys, decibels] : {std::pair{"", -1.0f}, std::pair{R"("peak_db": -6)", -6.0f}}) {
    // The drive and gain push the level far up; the peak must still land on its target, so
    // normalising has to come after them.
    const AudioClip clip = render(R"({"wave": "saw", "freq": 300, "length": 0.2, "drive": 4, "gain": 3})", keys);
    const ClipLevels levels = measureLevels(clip.samples());
    EXPECT_NEAR(toDecibels(levels.peak), decibels, 0.01) << keys;
    EXPECT_EQ(levels.clipped, 0u);
  }
}

TEST(Synthesizer, NoiseRepeatsForItsSeedOnly) {
  const std::string noise = R"({"wave": "noise", "length": 0.1})";
  const AudioClip a = render(noise, R"("seed": 7)");
  const AudioClip b = render(noise, R"("seed": 7)");
  const AudioClip c = render(noise, R"("seed": 8)");
  // Compared sample for sample, as the same seed must give the identical noise and not just a
  // similar one.
  EXPECT_TRUE(std::ranges::equal(a.samples(), b.samples()));
  EXPECT_FALSE(std::ranges::equal(a.samples(), c.samples()));
}

TEST(Synthesizer, FiltersTakeAwayTheirSideOfTheSpectrum) {
  // Noise has no pitch, but its crossing rate rises and falls with the frequencies that dominate
  // it, so it serves to compare the filtered versions with the plain one.
  const double white = crossingRate(render(R"({"wave": "noise", "length": 0.3})"), 0.02, 0.28);
  const double low = crossingRate(render(R"({"wave": "noise", "length": 0.3, "lowpass": 300})"), 0.02, 0.28);
  const double high = crossingRate(render(R"({"wave": "noise", "length": 0.3, "highpass": 8000})"), 0.02, 0.28);
  EXPECT_LT(low, white / 5);
  EXPECT_GT(high, white);
  // A vowel filter on a buzz makes the formant the loudest partial.
  const double formant =
      crossingRate(render(R"({"wave": "saw", "freq": 100, "length": 0.3, "formants": [[1500, 12, 1]]})"), 0.05, 0.28);
  // The partials of a 100 Hz saw lie 100 Hz apart and the fifteenth falls on 1500, so the
  // tolerance lets the loudest be two partials off.
  EXPECT_NEAR(formant, 1500, 200);
}

TEST(Synthesizer, BitCrushLeavesFewLevels) {
  const AudioClip clip = render(R"({"wave": "sine", "freq": 300, "length": 0.3, "crush_bits": 3})");
  const auto half = clip.samples().subspan(0, clip.samples().size() / 2);  // before the tail fade
  const std::set<float> levels(half.begin(), half.end());
  // Three bits make 2^3 = 8 steps, which have 9 end points, hence the bound.
  EXPECT_LE(levels.size(), 9u);
}

TEST(Synthesizer, VariantsScalePitchAndTime) {
  const std::vector<SoundPatch> patches = parseSoundPatches(R"({"clips": [{"name": "base",
      "variants": [{"name": "plain"}, {"name": "higher", "pitch": 2}, {"name": "slower", "stretch": 2}],
      "layers": [{"wave": "sine", "freq": 300, "length": 0.3, "release": 0.01}]}]})",
                                                            "variants.json");
  // The variants come out in the order written and replace the base, which gets no patch of its
  // own; the indices below depend on both.
  ASSERT_EQ(patches.size(), 3u);
  const Synthesizer synthesizer(kRate);
  const AudioClip plain = synthesizer.render(patches[0]);
  const AudioClip higher = synthesizer.render(patches[1]);
  const AudioClip slower = synthesizer.render(patches[2]);
  EXPECT_EQ(higher.name(), "higher");
  EXPECT_NEAR(crossingRate(higher, 0.02, 0.28), 600, 15);
  // Stretch doubles the time only; the last check shows that the pitch stays at 300 Hz.
  EXPECT_NEAR(slower.duration(), 2 * plain.duration(), 0.01);
  EXPECT_NEAR(crossingRate(slower, 0.02, 0.5), 300, 10);
}

TEST(Synthesizer, LoopKeepsItsExactLengthAndFoldsItsTail) {
  // The tone starts at 0.95 s, is held until 1.05 and released by 1.06, so 0.06 s pass the end of
  // the 1 s loop. Folded back they cover the start, and the window of 0.05 s below lies wholly
  // inside them.
  const AudioClip clip = render(R"({"wave": "sine", "freq": 1000, "start": 0.95, "length": 0.1, "release": 0.01})",
                                R"("duration": 1.0, "loop": true)");
  ASSERT_EQ(clip.samples().size(), static_cast<std::size_t>(kRate));
  EXPECT_GT(rms(clip, 0.0, 0.05), 0.1);  // the part past the end sounds at the start
}

TEST(NoteFrequency, ReadsNoteNames) {
  EXPECT_NEAR(noteFrequency("A4"), 440.0f, 0.01f);
  EXPECT_NEAR(noteFrequency("C4"), 261.63f, 0.01f);
  EXPECT_NEAR(noteFrequency("A#4"), 466.16f, 0.01f);
  EXPECT_NEAR(noteFrequency("Bb4"), 466.16f, 0.01f);
  EXPECT_NEAR(noteFrequency("C-1"), 8.18f, 0.01f);
  // Zero is the answer for a name that cannot be read, so it is compared exactly. Lower-case
  // letters, H, a missing octave, a two-digit octave and trailing characters are all refused.
  for (const char* bad : {"", "A", "H4", "A10", "C#", "a4", "E4x"}) EXPECT_EQ(noteFrequency(bad), 0.0f) << bad;
}

}  // namespace
}  // namespace engine
