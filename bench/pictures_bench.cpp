// Making every shipped picture from its parameters at start, beside reading the same pictures
// as PNG files through SDL_image: what the game would do with drawn assets instead.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/pictures/picture_library.h"

namespace {

const std::filesystem::path kFolder = std::filesystem::path(KORVALEN_SOURCE_DIR) / "content/pictures";

void BM_SynthesizeShippedPictures(benchmark::State& state) {
  for (auto _ : state) {
    engine::render::pictures::PictureLibrary library;
    library.loadFolder(kFolder);
    benchmark::DoNotOptimize(library.size());
  }
}
BENCHMARK(BM_SynthesizeShippedPictures)->Unit(benchmark::kMillisecond);

void BM_LoadSamePicturesAsPng(benchmark::State& state) {
  engine::render::pictures::PictureLibrary library;
  library.loadFolder(kFolder);
  const auto dir = std::filesystem::temp_directory_path() / "korvalen-pictures-bench";
  std::filesystem::create_directories(dir);
  std::vector<std::string> files;
  for (const std::string& name : library.names()) {
    files.push_back((dir / (name + ".png")).string());
    engine::render::savePng(*library.image(name), files.back());
  }
  for (auto _ : state) {
    for (const std::string& file : files) benchmark::DoNotOptimize(engine::render::loadPng(file));
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadSamePicturesAsPng)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
