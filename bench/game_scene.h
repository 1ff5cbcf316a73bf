#pragma once

// The shipped game scene opened at a level as a headless run holds it, without a trace: what the
// level benchmarks load, reset and step.
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "engine/anim/animation_library.h"
#include "engine/core/world.h"
#include "engine/physics/scene/physics_system.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/store.h"
#include "game/common/run_halt.h"
#include "game/control/bolumler_yonetimi.h"
#include "tests/support/game_types.h"
#include "tests/support/temp_folder.h"

namespace bench {

inline const std::filesystem::path kContent = std::filesystem::path(KORVALEN_SOURCE_DIR) / "content";

inline std::filesystem::path levelFile(int level) {
  return kContent / "Resources/BolumlerXML" / ("Bolum" + std::to_string(level) + ".xml");
}

// The shipped level with the most objects.
inline int largestLevel() {
  int best = 1;
  std::size_t most = 0;
  for (int n = 1; std::filesystem::exists(levelFile(n)); ++n) {
    pugi::xml_document doc;
    doc.load_file(levelFile(n).c_str());
    const auto records = doc.child("BolumXML").child("BolumNesneleri");
    const auto count = static_cast<std::size_t>(std::distance(records.begin(), records.end()));
    if (count > most) most = count, best = n;
  }
  return best;
}

struct GameScene {
  GameScene(int level, bool withPhysics) {
    store = std::make_unique<engine::Store>(data.path());
    store->setInt("BölümNo", level);
    world = std::make_unique<engine::World>(korvalen::test::gameTypes(), 1);
    if (withPhysics) physicsSystem = std::make_unique<engine::physics::PhysicsSystem>(*world);
    animations.loadFolder(kContent / "animations");
    world->provide<engine::anim::AnimationLibrary>(&animations);
    resources = std::make_unique<engine::Resources>(korvalen::test::gameTypes(), kContent);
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
    world->clear();
    physicsSystem.reset();
    scenes.reset();
    world.reset();
    store.reset();
  }
  GameScene(const GameScene&) = delete;
  GameScene& operator=(const GameScene&) = delete;

  bool ok() const { return controller && !halt.halted(); }

  korvalen::test::TempFolder data;
  std::unique_ptr<engine::Store> store;
  game::RunHalt halt;
  engine::anim::AnimationLibrary animations;
  std::unique_ptr<engine::World> world;
  std::unique_ptr<engine::physics::PhysicsSystem> physicsSystem;  // none for a level without physics
  std::unique_ptr<engine::Resources> resources;
  std::unique_ptr<engine::SceneManager> scenes;
  game::BolumlerYonetimi* controller = nullptr;
};

}  // namespace bench
