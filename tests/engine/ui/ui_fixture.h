#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_types.h"
#include "tests/support/types.h"

namespace engine::ui {

// A game-side component that buttons bind to, with a method from its base type too.
class TargetBase : public Component {
 public:
  int shared = 0;
  void Shared() { ++shared; }
};

class Target : public TargetBase {
 public:
  int next = 0;
  std::vector<std::string>* log = nullptr;
  void SonrakiBolum() {
    ++next;
    if (log) log->push_back(gameObject().name());
  }
  // Removes the object named "Doomed" at once, as a handler may.
  void RemoveDoomed() {
    if (GameObject* o = world().find("Doomed")) world().destroyImmediate(*o);
  }
};

// Records the pointer events it receives as "kind press.x,press.y pos.x,pos.y".
class Recorder : public Component, public PointerHandler {
 public:
  std::vector<std::string> events;
  void onPointerDown(const PointerEvent& e) override { note("down", e); }
  void onPointerUp(const PointerEvent& e) override { note("up", e); }
  void onPointerClick(const PointerEvent& e) override { note("click", e); }
  void onBeginDrag(const PointerEvent& e) override { note("begin", e); }
  void onDrag(const PointerEvent& e) override { note("drag", e); }
  void onEndDrag(const PointerEvent& e) override { note("end", e); }

 private:
  void note(const char* kind, const PointerEvent& e) {
    auto xy = [](glm::vec2 v) {
      return std::to_string(static_cast<int>(v.x)) + "," + std::to_string(static_cast<int>(v.y));
    };
    events.push_back(std::string(kind) + " " + xy(e.pressPosition) + " " + xy(e.position));
  }
};

inline const TypeRegistry& uiTestTypes() {
  return korvalen::test::typesOnce([](TypeRegistry& r) {
    registerUiTypes(r);
    r.add<TargetBase>("TargetBase").method<&TargetBase::Shared>("Shared");
    r.add<Target>("Target").method<&Target::SonrakiBolum>("SonrakiBolum").method<&Target::RemoveDoomed>("RemoveDoomed");
    r.inherits<Target, TargetBase>();
    r.add<Recorder>("Recorder");
  });
}

// Finds objects by name among those a test built, as a scene file's names resolve.
class NameContext : public FieldContext {
 public:
  NameContext(World& world, std::vector<GameObject*>& objects) : world_(world), objects_(objects) {}
  GameObject* findObject(std::string_view name) override {
    for (GameObject* o : objects_) {
      if (o->name() == name) return o;
    }
    return nullptr;
  }
  World& world() override { return world_; }

 private:
  World& world_;
  std::vector<GameObject*>& objects_;
};

class UiTest : public ::testing::Test {
 public:
  UiTest() {
    ui.setScreenSize({540, 960});
    input.setScreenSize({540, 960});
    // A character is half the size wide, in bold 0.6 of it; a line is the size tall.
    ui.setTextMeasurer([](std::string_view text, float size, bool bold) {
      int lines = 1, column = 0, widest = 0;
      for (unsigned char ch : text) {
        if (ch == '\n') {
          ++lines;
          column = 0;
        } else if ((ch & 0xC0) != 0x80) {
          widest = std::max(widest, ++column);
        }
      }
      return glm::vec2(static_cast<float>(widest) * size * (bold ? 0.6f : 0.5f), static_cast<float>(lines) * size);
    });
  }

  // Builds a tree the way scene data describes one, fields set by name once every object exists:
  //   {"name": "Ok", "active": false, "components": {"Button": {...}}, "children": [...]}
  GameObject& build(const nlohmann::json& data, GameObject* parent = nullptr) {
    struct Pending {
      Component* component;
      const TypeInfo* type;
      const nlohmann::json* fields;
    };
    std::vector<Pending> pending;
    auto make = [&](auto& self, const nlohmann::json& node, GameObject* under) -> GameObject& {
      GameObject& o = world.createObject(node.value("name", std::string{}), under);
      built.push_back(&o);
      if (node.contains("active")) o.setActive(node["active"].get<bool>());
      if (node.contains("components")) {
        for (const auto& [type, fields] : node["components"].items()) {
          const TypeInfo* info = uiTestTypes().find(type);
          EXPECT_NE(info, nullptr) << type;
          Component& c = o.addComponent(info->create());
          pending.push_back({&c, info, &fields});
        }
      }
      if (node.contains("children")) {
        for (const auto& child : node["children"]) self(self, child, &o);
      }
      return o;
    };
    GameObject& root = make(make, data, parent);
    NameContext context(world, built);
    for (const Pending& p : pending) {
      for (const auto& [key, value] : p.fields->items()) {
        const FieldInfo* field = p.type->findField(key);
        EXPECT_NE(field, nullptr) << p.type->name << "." << key;
        if (field) field->set(*p.component, value, context);
      }
    }
    world.initialise(root);
    return root;
  }

  GameObject& object(std::string_view name) {
    for (GameObject* o : built) {
      if (o->name() == name && !o->destroyed()) return *o;
    }
    ADD_FAILURE() << "no object " << name;
    return *built.front();
  }
  template <class T>
  T& get(std::string_view name) {
    T* c = object(name).getComponent<T>();
    EXPECT_NE(c, nullptr) << name;
    return *c;
  }
  const Rect& pixels(std::string_view name) { return get<UiRect>(name).pixelRect(); }

  // One frame as the host runs it.
  void frame(double seconds = 1.0 / 60.0) {
    input.beginFrame();
    ui.handleInput(input);
    world.frame(seconds);
  }
  void tap(glm::vec2 at) {
    input.fingerDown(0, at);
    frame();
    input.fingerUp(0);
    frame();
  }

  World world{uiTestTypes()};
  UiSystem ui{world};
  Input input;
  std::vector<GameObject*> built;
};

// A full-screen canvas with a reference resolution of 540x960 that matches the screen's width.
inline nlohmann::json canvasWith(nlohmann::json children, int sortOrder = 0, const char* name = "Canvas") {
  return {{"name", name},
          {"components", {{"Canvas", {{"matchWidthOrHeight", 0.0}, {"sortOrder", sortOrder}}}}},
          {"children", std::move(children)}};
}

// A centred rect of `size` at `position` from the parent's centre, with more components.
inline nlohmann::json box(const char* name, glm::vec2 position, glm::vec2 size,
                          nlohmann::json components = nlohmann::json::object(),
                          nlohmann::json children = nlohmann::json::array()) {
  components["UiRect"] = {{"anchoredPosition", {position.x, position.y}}, {"size", {size.x, size.y}}};
  return {{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
}

}  // namespace engine::ui
