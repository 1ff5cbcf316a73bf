#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/anim_types.h"
#include "engine/anim/animation_library.h"
#include "engine/audio/scene/audio_source_component.h"
#include "engine/core/world.h"
#include "engine/harness/trace.h"
#include "engine/physics/scene/physics_components.h"
#include "engine/render/scene/render_components.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/store.h"
#include "engine/ui/ui_system.h"
#include "game/common/game_services.h"
#include "game/common/run_halt.h"
#include "game/levels/level_file.h"
#include "platform/device_services.h"
#include "tests/support/game_types.h"
#include "tests/support/temp_folder.h"

namespace game::test {

namespace fs = std::filesystem;
using nlohmann::json;

using korvalen::test::gameTypes;
using korvalen::test::writeFile;

// A world as the host builds it: a store in a fresh data folder, a trace, the resource store over a
// content folder, the interface system reporting to the trace, the device stand-ins and the halt
// flag. Frames advance by 1/60 s.
class GameWorld {
  korvalen::test::TempFolder root_;  // first, so that it goes last, after the store and the trace

 public:
  explicit GameWorld(fs::path content = {}) {
    fs::create_directories(data());
    contentDir_ = content.empty() ? root_ / "content" : content;
    fs::create_directories(contentDir_ / "prefabs");
    store = std::make_unique<engine::Store>(data());
    trace = std::get<engine::harness::Trace>(engine::harness::Trace::open(root_ / "trace.jsonl"));
    devices = platform::makeDeviceServices(trace, platform::DeviceKind::Scripted);
    ads = devices.scriptedAdvertising;
  }
  ~GameWorld() { close(); }

  fs::path data() const { return root_ / "data"; }
  const fs::path& content() const { return contentDir_; }

  // Builds the world over the content as it stands now and opens a scene; no frame has run yet.
  void open(const std::string& scene) {
    close();
    world = std::make_unique<engine::World>(gameTypes(), 7);
    ui = std::make_unique<engine::ui::UiSystem>(*world);
    ui->observer.visibility = [this](const engine::GameObject& o, bool visible) { trace.ui(o.name(), visible); };
    ui->observer.text = [this](const engine::GameObject& o, std::string_view text) { trace.text(o.name(), text); };
    animations = std::make_unique<engine::anim::AnimationLibrary>();
    if (fs::is_directory(contentDir_ / "animations")) animations->loadFolder(contentDir_ / "animations");
    world->provide<engine::anim::AnimationLibrary>(animations.get());
    resources = std::make_unique<engine::Resources>(gameTypes(), contentDir_);
    resources->loadTemplates();
    scenes = std::make_unique<engine::SceneManager>(*world, *resources);
    world->provide<engine::Store>(store.get());
    world->provide<engine::harness::Trace>(&trace);
    world->provide<engine::Resources>(resources.get());
    world->provide<engine::SceneManager>(scenes.get());
    game::provideDeviceServices(*world, devices);
    world->provide<RunHalt>(&halt);
    scenes->loadNow(scene);
  }

  void frame() {
    constexpr double dt = 1.0 / 60;
    trace.setClock(world->time().unscaledTime + dt, world->time().frameCount + 1);
    world->frame(dt);
    scenes->update();
  }
  void runUntil(double seconds) {
    while (world->time().unscaledTime + 1e-9 < seconds) frame();
  }

  // The trace's events so far, optionally of one kind.
  std::vector<json> events(std::string_view kind = {}) const {
    std::vector<json> out;
    std::ifstream in(root_ / "trace.jsonl");
    for (std::string line; std::getline(in, line);) {
      json e = json::parse(line);
      if (kind.empty() || e["event"] == kind) out.push_back(std::move(e));
    }
    return out;
  }

  std::unique_ptr<engine::Store> store;
  engine::harness::Trace trace;
  platform::DeviceServices devices;
  platform::ScriptedAdvertising* ads = nullptr;
  RunHalt halt;
  std::unique_ptr<engine::anim::AnimationLibrary> animations;
  std::unique_ptr<engine::World> world;
  std::unique_ptr<engine::ui::UiSystem> ui;
  std::unique_ptr<engine::Resources> resources;
  std::unique_ptr<engine::SceneManager> scenes;

 private:
  // The interface system goes after the objects that it tracks and before their world.
  void close() {
    scenes.reset();
    if (world) world->clear();
    ui.reset();
    world.reset();
  }

  fs::path contentDir_;
};

}  // namespace game::test
