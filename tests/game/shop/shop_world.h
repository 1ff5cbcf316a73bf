/*
 * Keeps one store and one trace file in a temporary folder and builds a fresh world around them at
 * each open(), so a test can see what survives a restart. open() hands the services to the world
 * before the scene loads, and frame() then steps the trace clock, the adverts, the sounds, the
 * world and the scenes in that order. Tests act through the lookups and show(), which need an open
 * world, and read what happened back from the trace file with events() and sounds().
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/animation_library.h"
#include "engine/core/world.h"
#include "engine/harness/trace.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/store.h"
#include "engine/ui/ui_system.h"
#include "game/common/game_services.h"
#include "game/common/run_halt.h"
#include "game/shop/kilit.h"
#include "game/shop/modeller_satin_alma_yonetimi.h"
#include "platform/advertising_scripted.h"
#include "platform/device_services.h"
#include "tests/game/services/ses_kurulumu.h"
#include "tests/support/game_types.h"
#include "tests/support/temp_folder.h"

namespace game::test {

namespace fs = std::filesystem;
using nlohmann::json;

// The shipped game scene with its interface, over one store that outlives the worlds opened on it:
// closing and opening again is a restart of the game.
class ShopWorld {
  // Declared first so that it is destroyed last, after the store and the trace that work inside
  // it.
  korvalen::test::TempFolder root_;

 public:
  ShopWorld() {
    fs::create_directories(root_ / "data");
    store = std::make_unique<engine::Store>(root_ / "data");
    // std::get throws when open() yields its other alternative, so without a trace the test ends
    // here.
    trace = std::get<engine::harness::Trace>(engine::harness::Trace::open(root_ / "trace.jsonl"));
    devices = platform::makeDeviceServices(trace, platform::DeviceKind::Scripted);
    ads = devices.scriptedAdvertising;
  }
  ~ShopWorld() { close(); }

  // Opens the game scene and runs its first frame, in which the level starts.
  void open() {
    // Closing first makes a second open() a restart: the old world is gone before its services are
    // replaced.
    close();
    const fs::path content = fs::path(KORVALEN_SOURCE_DIR) / "content";
    // The same seed at each opening, so random draws repeat from run to run.
    world = std::make_unique<engine::World>(korvalen::test::gameTypes(), 7);
    ui = std::make_unique<engine::ui::UiSystem>(*world);
    animations = std::make_unique<engine::anim::AnimationLibrary>();
    animations->loadFolder(content / "animations");
    world->provide<engine::anim::AnimationLibrary>(animations.get());
    resources = std::make_unique<engine::Resources>(korvalen::test::gameTypes(), content);
    resources->loadTemplates();
    scenes = std::make_unique<engine::SceneManager>(*world, *resources);
    world->provide<engine::Store>(store.get());
    world->provide<engine::harness::Trace>(&trace);
    world->provide<engine::Resources>(resources.get());
    world->provide<engine::SceneManager>(scenes.get());
    game::provideDeviceServices(*world, devices);
    world->provide<RunHalt>(&halt);
    ses.provide(*world);
    scenes->loadNow("Oyun");
    frame();
    // ASSERT leaves only this function; the calling test carries on after a failure.
    ASSERT_FALSE(halt.halted()) << halt.reason();
  }
  void close() {
    // The objects go while the services they were given still exist. The scene manager and the
    // interface follow, as both were built on the world, and only then the world. Closing twice is
    // harmless because the pointers are null by then.
    if (world) world->clear();
    scenes.reset();
    ui.reset();
    world.reset();
    resources.reset();
  }

  void frame() {
    constexpr double dt = 1.0 / 60;
    // The trace gets the time and number the world is about to reach, so events written in this
    // frame carry its own: the first frame is 1 at 1/60 s.
    trace.setClock(world->time().unscaledTime + dt, world->time().frameCount + 1);
    devices.advertising->update(dt);
    ses.advance(dt);
    world->frame(dt);
    scenes->update();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }

  Modeller_Satin_Alma_Yonetimi& shop() const { return *world->findObjectOfType<Modeller_Satin_Alma_Yonetimi>(); }
  // Takes the first live object of that name, active or not, so a hidden panel can be found too.
  engine::GameObject& object(const std::string& name) const {
    for (const auto& o : world->objects()) {
      if (!o->destroyed() && o->name() == name) return *o;
    }
    throw std::runtime_error("no object " + name);
  }
  Kilit& kilit(const std::string& button) const { return *object(button).getComponent<Kilit>(); }
  // Shows a shop panel as its toggle does.
  void show(const std::string& panel) {
    object(panel).setActive(true);
    shop().BicakVeyaModelPaneliAcKapaIslemi(true);
    frame();
  }

  // Reads the file from its start on each call, so the result also holds events from before a
  // restart. An empty kind takes them all.
  std::vector<json> events(std::string_view kind = {}) const {
    std::vector<json> out;
    std::ifstream in(root_ / "trace.jsonl");
    for (std::string line; std::getline(in, line);) {
      json e = json::parse(line);
      if (kind.empty() || e["event"] == kind) out.push_back(std::move(e));
    }
    return out;
  }
  // Matches the beginning of the clip's name, so numbered variants of one sound count together.
  std::vector<json> sounds(std::string_view clip) const {
    std::vector<json> out;
    for (auto& e : events("sound")) {
      if (e["clip"].get<std::string>().starts_with(clip)) out.push_back(e);
    }
    return out;
  }

  std::unique_ptr<engine::Store> store;
  engine::harness::Trace trace;
  platform::DeviceServices devices;
  platform::ScriptedAdvertising* ads = nullptr;
  RunHalt halt;
  SesKurulumu ses;
  std::unique_ptr<engine::World> world;
  std::unique_ptr<engine::ui::UiSystem> ui;
  std::unique_ptr<engine::anim::AnimationLibrary> animations;
  std::unique_ptr<engine::Resources> resources;
  std::unique_ptr<engine::SceneManager> scenes;
};

}  // namespace game::test
