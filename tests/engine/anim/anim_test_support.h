#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/anim_types.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/color_target.h"
#include "engine/core/world.h"
#include "tests/support/types.h"

namespace engine::anim::testing {

// Notes every method an event calls, with the frame it came in.
// The log lives outside, so that it outlasts objects that events remove.
class Listener : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  float lastValue = -1;

  void note(const char* what) { log->push_back(std::string(what) + "@" + std::to_string(time().frameCount)); }
  void Adim() { note("Adim"); }
  void Vur() { note("Vur"); }
  void BlokKir() { note("BlokKir"); }
  void AtakBitti() { note("AtakBitti"); }
  void Deger() {
    note("Deger");
    const auto* animator = gameObject().getComponent<Animator>();
    const AnimationEvent* e = animator ? animator->currentEvent() : nullptr;
    lastValue = e ? e->value : -2;
  }
  Routine Bekle() {
    note("Bekle.begin");
    co_await NextFrame{};
    note("Bekle.end");
  }
};

// Inherits its event methods from Listener.
class ZombieListener : public Listener {};

// What an event does to the animator that sent it.
class Meddler : public Component {
 public:
  enum class Act { Disable, Deactivate, Destroy, PlayOther, ClearController };
  Act act = Act::Disable;
  void Karis() {
    auto* a = gameObject().getComponent<Animator>();
    switch (act) {
      case Act::Disable: a->setEnabled(false); break;
      case Act::Deactivate: gameObject().setActive(false); break;
      case Act::Destroy: world().destroy(gameObject()); break;
      case Act::PlayOther: a->play("Diger"); break;
      case Act::ClearController: a->setController(nullptr); break;
    }
  }
};

// Sets a trigger in its update and notes the pose its late update sees.
class Probe : public Component {
 public:
  Animator* animator = nullptr;
  float seenLate = -1;
  void update() override { animator->setTrigger("go"); }
  void lateUpdate() override { seenLate = gameObject().localPosition().x; }
};

// A coloured part, as renderers and pictures will be.
class Swatch : public Component, public ColorTarget {
 public:
  glm::vec4 rgba{1, 1, 1, 1};
  glm::vec4 color() const override { return rgba; }
  void setColor(glm::vec4 c) override { rgba = c; }
};

inline const TypeRegistry& types() {
  return korvalen::test::typesOnce([](TypeRegistry& r) {
    registerAnimTypes(r);
    r.add<Listener>("Listener")
        .method<&Listener::Adim>("Adim")
        .method<&Listener::Vur>("Vur")
        .method<&Listener::BlokKir>("BlokKir")
        .method<&Listener::AtakBitti>("AtakBitti")
        .method<&Listener::Deger>("Deger")
        .method<&Listener::Bekle>("Bekle");
    r.add<ZombieListener>("ZombieListener");
    r.inherits<ZombieListener, Listener>();
    r.add<Meddler>("Meddler").method<&Meddler::Karis>("Karis");
    r.add<Swatch>("Swatch");
    r.add<Probe>("Probe");
  });
}

// Resolves names inside one object tree, as the scene loader does.
class TreeFields : public FieldContext {
 public:
  TreeFields(World& world, GameObject& root) : world_(world), root_(root) {}
  GameObject* findObject(std::string_view path) override { return path.empty() ? &root_ : root_.findChild(path); }
  World& world() override { return world_; }

 private:
  World& world_;
  GameObject& root_;
};

// Sets one field of a component from data, the way templates do.
inline void setField(Component& c, std::string_view field, const nlohmann::json& value, FieldContext& ctx) {
  const FieldInfo* info = c.typeInfo()->findField(field);
  if (!info) throw std::logic_error("no field " + std::string(field));
  info->set(c, value, ctx);
}

inline std::shared_ptr<const Controller> controllerOf(std::string_view text) {
  return Controller::parse(nlohmann::json::parse(text), "test");
}

// A controller of one state that plays the given clip.
inline std::shared_ptr<const Controller> playing(std::string_view clip) {
  nlohmann::json c = {{"states", {{{"name", "A"}, {"clip", nlohmann::json::parse(clip)}}}}};
  return Controller::parse(c, "test");
}

class WorldFixture : public ::testing::Test {
 protected:
  void run(double seconds, double fps = 50) {
    const int frames = static_cast<int>(seconds * fps + 0.5);
    for (int i = 0; i < frames; ++i) world.frame(1.0 / fps);
  }

  World world{types()};
  AnimationSystem animation{world};
};

}  // namespace engine::anim::testing
