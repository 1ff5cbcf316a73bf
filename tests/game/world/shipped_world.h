#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string_view>

#include "engine/anim/animation_library.h"
#include "engine/anim/animation_system.h"
#include "engine/scene/resources.h"
#include "game/common/sef_adi.h"
#include "game/control/bolumler_yonetimi.h"
#include "game/player/oyuncu.h"
#include "tests/game/world/world_fixture.h"

namespace game::test {

// The shipped world templates and animations over a bare world with animation and no physics: a
// level controller and a chef whose own hooks stay off, so that only the object under test acts.
class ShippedWorld : public WorldFixture {
 protected:
  ShippedWorld() : WorldFixture(5) {
    const std::filesystem::path content = std::filesystem::path(KORVALEN_SOURCE_DIR) / "content";
    animations.loadFolder(content / "animations");
    world->provide(&animations);
    animation = std::make_unique<engine::anim::AnimationSystem>(*world);
    resources = std::make_unique<engine::Resources>(worldTypes(), content);
    for (const auto& e : std::filesystem::directory_iterator(content / "prefabs" / "world")) {
      std::ifstream in(e.path());
      std::stringstream text;
      text << in.rdbuf();
      resources->addTemplate("world/" + e.path().stem().string(),
                             nlohmann::json::parse(text.str(), nullptr, true, true));
    }
    world->provide<engine::Resources>(resources.get());

    sesYonetimi = &ses.yonetici(*world, *resources);

    engine::GameObject& y = world->createObject("BolumlerYonetimi");
    yonetim = &y.addComponent<BolumlerYonetimi>();
    yonetim->setEnabled(false);
    yonetim->sesYonetimi = sesYonetimi;
    yonetim->eklenecekler = &world->createObject("Eklenecekler");
    world->initialise(y);
    world->initialise(*yonetim->eklenecekler);

    engine::GameObject& s = world->createObject(std::string(kSefAdi));
    sef = &s.addComponent<Oyuncu>();
    sef->setEnabled(false);
    world->initialise(s);
  }
  ~ShippedWorld() override {
    world->clear();
    animation.reset();
  }

  // Starts of one sound so far: the clip of that name, or any of its takes ("zombi_1"...).
  size_t sesSayisi(std::string_view ses) const {
    size_t n = 0;
    for (const auto& e : events("sound")) {
      const auto klip = e["clip"].get<std::string>();
      n += klip == ses || (klip.starts_with(ses) && klip.size() > ses.size() && klip[ses.size()] == '_') ? 1 : 0;
    }
    return n;
  }

  engine::anim::AnimationLibrary animations;
  std::unique_ptr<engine::anim::AnimationSystem> animation;
  std::unique_ptr<engine::Resources> resources;
  SesYonetimi* sesYonetimi = nullptr;
  BolumlerYonetimi* yonetim = nullptr;
  Oyuncu* sef = nullptr;
};

}  // namespace game::test
