// Starting the largest shipped level in the game scene: read, parse, place and set up the floor,
// beside a bare pugixml parse of the same file.
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <pugixml.hpp>

#include "engine/anim/animation_library.h"
#include "engine/core/world.h"
#include "engine/render/scene/render_components.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/store.h"
#include "engine/types/engine_types.h"
#include "game/common/run_halt.h"
#include "game/control/bolumler_yonetimi.h"
#include "game/game_types.h"

namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(KORVALEN_SOURCE_DIR) / "content";

// The shipped level with the most objects.
int largestLevel() {
  int best = 1;
  std::size_t most = 0;
  for (int n = 1;; ++n) {
    const fs::path file = kContent / "Resources/BolumlerXML" / ("Bolum" + std::to_string(n) + ".xml");
    if (!fs::exists(file)) break;
    pugi::xml_document doc;
    doc.load_file(file.c_str());
    const auto count = static_cast<std::size_t>(std::distance(doc.child("BolumXML").child("BolumNesneleri").begin(),
                                                              doc.child("BolumXML").child("BolumNesneleri").end()));
    if (count > most) most = count, best = n;
  }
  return best;
}

// The game scene open at that level, as the host would run it, without a trace.
struct GameScene {
  GameScene() : data(fs::temp_directory_path() / ("korvalen-level-bench-" + std::to_string(::getpid()))) {
    engine::registerEngineTypes(types);
    game::registerGameTypes(types);
    fs::create_directories(data);
    store = std::make_unique<engine::Store>(data);
    store->setInt("BölümNo", level);
    world = std::make_unique<engine::World>(types, 1);
    animations.loadFolder(kContent / "animations");
    world->provide<engine::anim::AnimationLibrary>(&animations);
    resources = std::make_unique<engine::Resources>(types, kContent);
    resources->loadTemplates();
    scenes = std::make_unique<engine::SceneManager>(*world, *resources);
    world->provide<engine::Store>(store.get());
    world->provide<engine::Resources>(resources.get());
    world->provide<game::RunHalt>(&halt);
    scenes->loadNow("Oyun");
    world->frame(1.0 / 60);
    controller = world->findObjectOfType<game::BolumlerYonetimi>();
  }
  ~GameScene() {
    scenes.reset();
    world.reset();
    store.reset();
    fs::remove_all(data);
  }

  int level = largestLevel();
  fs::path data;
  engine::TypeRegistry types;
  std::unique_ptr<engine::Store> store;
  game::RunHalt halt;
  engine::anim::AnimationLibrary animations;
  std::unique_ptr<engine::World> world;
  std::unique_ptr<engine::Resources> resources;
  std::unique_ptr<engine::SceneManager> scenes;
  game::BolumlerYonetimi* controller = nullptr;
};

void BM_LevelLoad(benchmark::State& state) {
  GameScene scene;
  if (!scene.controller || scene.halt.halted()) {
    state.SkipWithError("the game scene did not start");
    return;
  }
  for (auto _ : state) {
    scene.controller->Sifirla();
    scene.controller->BolumXMLYukle();
    scene.controller->NesneleriOlustur();
    state.PauseTiming();
    scene.world->frame(1.0 / 60);  // the reset's removals go at the end of a frame
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(scene.controller->nesneler.size());
  state.counters["blocks"] = static_cast<double>(scene.controller->siralitumzeminler->size());
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMicrosecond);

void BM_PugixmlParseFile(benchmark::State& state) {
  const fs::path file = kContent / "Resources/BolumlerXML" / ("Bolum" + std::to_string(largestLevel()) + ".xml");
  for (auto _ : state) {
    pugi::xml_document document;
    benchmark::DoNotOptimize(document.load_file(file.c_str()));
  }
}
BENCHMARK(BM_PugixmlParseFile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
