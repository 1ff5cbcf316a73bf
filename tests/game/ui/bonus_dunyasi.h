/*
 * Runs single game objects in a world without a scene: kur() places shipped templates, and tests
 * add other objects by hand. The constructor provides the services before any object exists.
 * kare() then moves the time source, the trace clock and the world by the same step, so countdowns
 * and animations agree. What the game asks of the device's notifications ends up in kayitlar, and
 * the rest can be read from the trace with olaylar().
 */
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/animation_library.h"
#include "engine/anim/animation_system.h"
#include "engine/core/world.h"
#include "engine/harness/trace.h"
#include "engine/scene/resources.h"
#include "engine/store/store.h"
#include "engine/time/local_zone.h"
#include "engine/time/tamper_resistant_clock.h"
#include "engine/time/time_source.h"
#include "game/common/game_services.h"
#include "game/common/run_halt.h"
#include "platform/device_services.h"
#include "tests/support/game_types.h"
#include "tests/support/temp_folder.h"

namespace game::test {

// The device's notifications as the game used them, in order.
class KayitliBildirimler final : public platform::Notifications {
 public:
  // Only the part that fits islem is filled: kanal for "channel", bildirim for "send", neither for
  // "cancel".
  struct Kayit {
    std::string islem;  // "channel", "cancel" or "send"
    platform::NotificationChannel kanal;
    platform::Notification bildirim;
  };

  void registerChannel(const platform::NotificationChannel& channel) override {
    kayitlar.push_back({"channel", channel, {}});
  }
  void cancelAll() override { kayitlar.push_back({"cancel", {}, {}}); }
  int send(const platform::Notification& notification) override {
    kayitlar.push_back({"send", {}, notification});
    // The number counts records of all kinds, this one included: a send that comes third, after a
    // cancel and a channel, returns 43.
    return 40 + static_cast<int>(kayitlar.size());
  }

  std::vector<platform::Notification> gonderilenler() const {
    std::vector<platform::Notification> out;
    for (const auto& k : kayitlar) {
      if (k.islem == "send") out.push_back(k.bildirim);
    }
    return out;
  }

  std::vector<Kayit> kayitlar;
};

// A world with the shipped templates, texts and animations, a store, a trace, the scripted adverts,
// a clock that moves with the frames (from 2026-12-23 10:00 universal time) and notifications that
// are only recorded. Frames advance by 1/60 s.
class BonusDunyasi {
  korvalen::test::TempFolder root_;  // first, so that it goes last

 public:
  static constexpr double kKare = 1.0 / 60;

  // Members are built in the order they are declared, not in the order of this list. The source,
  // the zone and the store therefore stand before the clock that refers to them.
  explicit BonusDunyasi(uint64_t seed = 7)
      : store(veriKlasoru(root_)),
        trace(std::get<engine::harness::Trace>(engine::harness::Trace::open(root_.path() / "trace.jsonl"))),
        clock(source, store, zone),
        world(korvalen::test::gameTypes(), seed) {
    const std::filesystem::path content = std::filesystem::path(KORVALEN_SOURCE_DIR) / "content";
    devices = platform::makeDeviceServices(trace, platform::DeviceKind::Scripted);
    ads = devices.scriptedAdvertising;
    animations.loadFolder(content / "animations");
    world.provide(&animations);
    animation = std::make_unique<engine::anim::AnimationSystem>(world);
    resources = std::make_unique<engine::Resources>(korvalen::test::gameTypes(), content);
    resources->loadTemplates();
    world.provide<engine::Store>(&store);
    world.provide<engine::harness::Trace>(&trace);
    world.provide<engine::TamperResistantClock>(&clock);
    world.provide<engine::Resources>(resources.get());
    world.provide<RunHalt>(&halt);
    game::provideDeviceServices(world, devices);
    // Comes after provideDeviceServices() so that the recorder is the one the game finds for
    // notifications.
    world.provide<platform::Notifications>(&bildirimler);
  }
  ~BonusDunyasi() {
    // Objects are removed while every service is still alive; the animation system then goes
    // before the world it was built on.
    world.clear();
    animation.reset();
  }

  // Static because it runs in the initialiser list, when little more than root_ has been built. It
  // makes the folder before the store opens it.
  static std::filesystem::path veriKlasoru(const korvalen::test::TempFolder& kok) {
    std::filesystem::create_directories(kok.path() / "data");
    return kok.path() / "data";
  }

  // The template must exist, since the result of the search is used unchecked.
  engine::GameObject& kur(const std::string& sablon, engine::GameObject* ebeveyn = nullptr) {
    return resources->instantiate(world, *resources->findTemplate(sablon), ebeveyn);
  }

  void kare() {
    // The source moves before the world, so code that asks the clock during the frame gets that
    // frame's time. The cast cuts the step to whole ticks, which leaves the source a trifle behind
    // the world's own time.
    source.advance(std::chrono::duration_cast<engine::Ticks>(std::chrono::duration<double>(kKare)));
    trace.setClock(world.time().unscaledTime + kKare, world.time().frameCount + 1);
    world.frame(kKare);
  }
  void bekle(double saniye) {
    // Waits round up to whole frames: 0.75 s is 45 of them. The small margin absorbs the rounding
    // of repeated additions, which could otherwise cost one frame more.
    const double son = world.time().unscaledTime + saniye;
    while (world.time().unscaledTime + 1e-9 < son) kare();
  }

  // The trace's events of one kind so far.
  std::vector<nlohmann::json> olaylar(std::string_view tur) const {
    std::vector<nlohmann::json> out;
    std::ifstream in(root_.path() / "trace.jsonl");
    for (std::string line; std::getline(in, line);) {
      auto e = nlohmann::json::parse(line);
      if (e["event"] == tur) out.push_back(std::move(e));
    }
    return out;
  }

  engine::FakeTimeSource source{*engine::DateTime::parseIso("2026-12-23T10:00:00", engine::DateTimeKind::Utc)};
  // Three hours away from universal time, so that mixing up local and universal moments shows in a
  // test.
  engine::FixedLocalZone zone{std::chrono::hours{3}};
  // Must stay above the clock, which is constructed with it.
  engine::Store store;
  engine::harness::Trace trace;
  engine::TamperResistantClock clock;
  platform::DeviceServices devices;
  platform::ScriptedAdvertising* ads = nullptr;
  KayitliBildirimler bildirimler;
  RunHalt halt;
  engine::anim::AnimationLibrary animations;
  engine::World world;
  std::unique_ptr<engine::anim::AnimationSystem> animation;
  std::unique_ptr<engine::Resources> resources;
};

}  // namespace game::test
