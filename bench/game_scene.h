#pragma once

// The shipped game scene opened at a level as a headless run holds it, without a trace: what the
// level benchmarks load, reset, step and play.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "apps/korvalen/engine_parts.h"
#include "engine/anim/animation_library.h"
#include "engine/core/world.h"
#include "engine/harness/trace.h"
#include "engine/input/input.h"
#include "engine/physics/scene/physics_system.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/store.h"
#include "engine/time/local_zone.h"
#include "engine/time/tamper_resistant_clock.h"
#include "engine/time/time_source.h"
#include "game/common/game_services.h"
#include "game/common/run_halt.h"
#include "game/control/bolumler_yonetimi.h"
#include "game/player/oyuncu.h"
#include "platform/device_services.h"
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

// The game scene at a level with everything a headless run gives it: the host's engine parts,
// touch input, the device stand-ins, a simulated clock. Frames of 1/60 s in the host's order of
// calls. What the frame benchmarks play; they need the host's engine_parts.cpp.
class PlayScene {
 public:
  enum class Touch { None, Down, Up };
  static constexpr double kFrame = 1.0 / 60;
  static constexpr float kStep = 0.02f;

  explicit PlayScene(int level) {
    store_ = std::make_unique<engine::Store>(data_.path());
    store_->setInt("BölümNo", level);
    clock_ = std::make_unique<engine::TamperResistantClock>(time_, *store_, zone_);
    world_ = std::make_unique<engine::World>(korvalen::test::gameTypes(), 3);
    resources_ = std::make_unique<engine::Resources>(korvalen::test::gameTypes(), kContent);
    scenes_ = std::make_unique<engine::SceneManager>(*world_, *resources_);
    devices_ = platform::makeDeviceServices(trace_, platform::DeviceKind::Scripted);
    world_->provide<engine::Store>(store_.get());
    world_->provide<engine::harness::Trace>(&trace_);
    world_->provide<engine::TamperResistantClock>(clock_.get());
    world_->provide<engine::Resources>(resources_.get());
    world_->provide<engine::SceneManager>(scenes_.get());
    world_->provide<engine::Input>(&input_);
    game::provideDeviceServices(*world_, devices_);
    world_->provide<game::RunHalt>(&halt_);
    parts_ = std::make_unique<korvalen::EngineParts>(*world_, kContent, trace_, true);
    input_.setScreenSize(glm::vec2(kScreen));
    resources_->loadTemplates();
    scenes_->loadNow("Oyun");
  }
  ~PlayScene() {
    world_->clear();
    parts_.reset();
    scenes_.reset();
    world_.reset();
    store_.reset();
  }
  PlayScene(const PlayScene&) = delete;
  PlayScene& operator=(const PlayScene&) = delete;

  // One frame, with a touch that begins or ends in it; gives the physics steps it took.
  int frame(Touch touch = Touch::None) {
    input_.beginFrame();
    if (touch == Touch::Down) input_.fingerDown(0);
    if (touch == Touch::Up) input_.fingerUp(0);
    const double fixedBefore = world_->time().fixedTime;
    time_.advance(std::chrono::duration_cast<engine::Ticks>(std::chrono::duration<double>(kFrame)));
    parts_->beforeFrame(input_, kScreen);
    world_->frame(kFrame);
    parts_->afterFrame(kFrame);
    scenes_->update();
    clock_->saveIfDue();
    return static_cast<int>((world_->time().fixedTime - fixedBefore) / kStep + 0.5);
  }

  bool halted() const { return halt_.halted(); }
  engine::World& world() { return *world_; }
  engine::physics::PhysicsWorld& physics() { return world_->service<engine::physics::PhysicsSystem>()->physics(); }
  game::BolumlerYonetimi* controller() { return world_->findObjectOfType<game::BolumlerYonetimi>(); }
  game::Oyuncu* chef() { return world_->findObjectOfType<game::Oyuncu>(); }

 private:
  static inline const glm::ivec2 kScreen{540, 960};

  korvalen::test::TempFolder data_;
  engine::harness::Trace trace_;
  engine::FakeTimeSource time_{engine::DateTime::fromSystemClock(std::chrono::system_clock::now())};
  engine::SystemLocalZone zone_;
  std::unique_ptr<engine::Store> store_;
  std::unique_ptr<engine::TamperResistantClock> clock_;
  engine::Input input_;
  game::RunHalt halt_;
  platform::DeviceServices devices_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<engine::Resources> resources_;
  std::unique_ptr<engine::SceneManager> scenes_;
  std::unique_ptr<korvalen::EngineParts> parts_;
};

// The play the frame benchmarks time, in seconds from the start of the level (its scene opened
// or its course rebuilt in place): the chef lands, a touch grows the knife, the knife is let go
// and the chef topples forward on it, a flip on the way. The frames from just after the release
// are the timed ones.
class Play {
 public:
  static constexpr double kGrowAt = 1.0, kReleaseAt = 1.4, kFlipAt = 1.8, kFlipEnd = 1.9;

  explicit Play(PlayScene& scene) : scene_(scene), start_(scene.world().time().unscaledTime) {}

  // Plays up to the knife's release; false unless the chef is then toppling forward on it.
  bool toRelease() {
    while (now() + 1e-9 < kReleaseAt + 2 * PlayScene::kFrame) frame();  // the lift reaches the chef a frame later
    const game::Oyuncu* chef = scene_.chef();
    return !scene_.halted() && chef && chef->durum == game::OyuncuDurumlari::SagaYatiyor;
  }

  // One frame of play, touching as it asks; gives the physics steps it took.
  int frame() {
    const double t = now();
    auto crossed = [t](double at) { return t < at && t + PlayScene::kFrame >= at - 1e-9; };
    const auto touch = crossed(kGrowAt) || crossed(kFlipAt)       ? PlayScene::Touch::Down
                       : crossed(kReleaseAt) || crossed(kFlipEnd) ? PlayScene::Touch::Up
                                                                  : PlayScene::Touch::None;
    return scene_.frame(touch);
  }

 private:
  double now() const { return scene_.world().time().unscaledTime - start_; }

  PlayScene& scene_;
  double start_;
};

}  // namespace bench
