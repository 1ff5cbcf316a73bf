// Starting the largest shipped level in the game scene: read, parse, place and set up the floor,
// with the bodies put into the physics world (which the next frame would do), beside a bare
// pugixml parse of the same file.
#include <filesystem>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include "bench/game_scene.h"

namespace {

namespace fs = std::filesystem;

void BM_LevelLoad(benchmark::State& state) {
  bench::GameScene scene(bench::largestLevel(), true);
  if (!scene.ok()) {
    state.SkipWithError("the game scene did not start");
    return;
  }
  for (auto _ : state) {
    scene.controller->Sifirla();
    scene.controller->BolumXMLYukle();
    scene.controller->NesneleriOlustur();
    benchmark::DoNotOptimize(scene.physicsSystem->physics().pairCount());
    state.PauseTiming();
    scene.world->frame(1.0 / 60);  // the reset's removals go at the end of a frame
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(scene.controller->nesneler.size());
  state.counters["blocks"] = static_cast<double>(scene.controller->siralitumzeminler->size());
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMicrosecond);

void BM_PugixmlParseFile(benchmark::State& state) {
  const fs::path file = bench::levelFile(bench::largestLevel());
  for (auto _ : state) {
    pugi::xml_document document;
    benchmark::DoNotOptimize(document.load_file(file.c_str()));
  }
}
BENCHMARK(BM_PugixmlParseFile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
