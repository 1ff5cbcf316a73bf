// Start-up cost of the game's sounds: reading content/sounds beside a bare JSON parse of the same
// files, and synthesizing every clip beside a bare libm sine filling as many samples as the
// layers of all clips hold.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/clip_library.h"
#include "engine/audio/sound_file.h"
#include "engine/audio/synthesizer.h"

namespace {

const std::filesystem::path kSounds = std::filesystem::path(KORVALEN_SOURCE_DIR) / "content/sounds";

std::vector<std::filesystem::path> soundFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(kSounds))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  // Directory iteration has no specified order; sorting makes each run handle the files in the
  // same sequence.
  std::sort(files.begin(), files.end());
  return files;
}

// Whole files are held in memory so that the two parsing benchmarks time no disk access.
std::vector<std::string> soundTexts() {
  std::vector<std::string> texts;
  for (const auto& file : soundFiles()) {
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    texts.push_back(text.str());
  }
  return texts;
}

std::vector<engine::SoundPatch> shippedPatches() {
  std::vector<engine::SoundPatch> patches;
  for (const auto& file : soundFiles())
    for (auto& patch : engine::readSoundFile(file)) patches.push_back(std::move(patch));
  return patches;
}

// Samples the synthesizer renders: every note of every layer, with its release.
std::size_t layerSamples(const std::vector<engine::SoundPatch>& patches) {
  // Durations are summed in seconds and converted once at the end. A layer with notes of 0.1 and
  // 0.2 s and a release of 0.05 s counts 0.4 s; its own length matters only when it has no notes.
  double seconds = 0;
  for (const auto& patch : patches)
    for (const auto& layer : patch.layers) {
      // Releases shorter than 2 ms count as 2 ms.
      const double release = std::max(layer.envelope.release, 0.002f);
      if (layer.notes.empty()) seconds += layer.length + release;
      for (const auto& note : layer.notes) seconds += note.gate + release;
    }
  return static_cast<std::size_t>(seconds * engine::Synthesizer::kDefaultSampleRate);
}

// Times the whole load, with directory listing and file reading inside the loop.
void LoadShippedSounds(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(engine::ClipLibrary::load(kSounds));
}
BENCHMARK(LoadShippedSounds)->Unit(benchmark::kMillisecond);

// The patches are read before the loop, so only rendering is timed. The counter reports the sample
// count that BareSineSameSamples fills, which makes the two times comparable.
void SynthesizeShippedSounds(benchmark::State& state) {
  const auto patches = shippedPatches();
  const engine::Synthesizer synthesizer;
  for (auto _ : state)
    for (const auto& patch : patches) benchmark::DoNotOptimize(synthesizer.render(patch));
  state.counters["layer_samples"] = static_cast<double>(layerSamples(patches));
}
BENCHMARK(SynthesizeShippedSounds)->Unit(benchmark::kMillisecond);

void BareSineSameSamples(benchmark::State& state) {
  std::vector<float> samples(layerSamples(shippedPatches()));
  for (auto _ : state) {
    // The index wraps every 44100 samples, where a 440 Hz sine has completed 440 whole cycles. The
    // wave stays continuous and the argument stays small enough for float, however long the buffer
    // is.
    for (std::size_t i = 0; i < samples.size(); ++i)
      samples[i] = std::sin(static_cast<float>(i % 44100) * (2.0f * 3.14159265f * 440.0f / 44100.0f));
    benchmark::DoNotOptimize(samples.data());
  }
}
BENCHMARK(BareSineSameSamples)->Unit(benchmark::kMillisecond);

// Parses the same texts as BareJsonParseSameFiles, so the gap between the two is the cost of
// making patches beyond a plain JSON parse.
void ReadShippedSoundFiles(benchmark::State& state) {
  const auto texts = soundTexts();
  for (auto _ : state)
    for (const auto& text : texts) benchmark::DoNotOptimize(engine::parseSoundPatches(text, "bench.json"));
}
BENCHMARK(ReadShippedSoundFiles)->Unit(benchmark::kMicrosecond);

void BareJsonParseSameFiles(benchmark::State& state) {
  const auto texts = soundTexts();
  for (auto _ : state)
    for (const auto& text : texts) benchmark::DoNotOptimize(nlohmann::json::parse(text));
}
BENCHMARK(BareJsonParseSameFiles)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
