/*
 * Turns a click into calls. Scene data or bind() resolves a method name once, through the
 * component's type and its bases, into a target and a method; attachTo() adds the button to the
 * interface system. A pointer click ends in click(), which runs the bound methods in order, then
 * the unnamed listeners. Since handlers may rebind or destroy the button, click() works from
 * copies and checks the alive token between calls.
 */
#include "engine/ui/button.h"

#include <memory>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {
namespace {

bool isA(const TypeInfo* type, const TypeInfo* wanted) {
  for (; type; type = type->base) {
    if (type == wanted) return true;
  }
  return false;
}

std::string textAt(const nlohmann::json& v, const char* key) {
  auto it = v.find(key);
  if (it == v.end() || !it->is_string()) throw FieldError(std::string("a click handler needs a text '") + key + "'");
  return it->get<std::string>();
}

}  // namespace

// Starts at the component's own type and climbs, so a method redeclared in a derived type wins
// over the base's. A component without type information yields null.
const MethodInfo* findMethod(const Component& component, std::string_view name) {
  for (const TypeInfo* t = component.typeInfo(); t; t = t->base) {
    if (const MethodInfo* m = t->findMethod(name)) return m;
  }
  return nullptr;
}

void readField(const nlohmann::json& v, ClickBinding& out, FieldContext& ctx) {
  if (!v.is_object()) throw FieldError("expected a click handler {\"target\", \"method\"}, got " + v.dump());
  // Unknown keys are refused, so that a misspelt 'component' cannot silently widen the search to
  // all components.
  for (const auto& [key, value] : v.items()) {
    if (key != "target" && key != "component" && key != "method") {
      throw FieldError("a click handler has no '" + key + "'; it takes target, component and method");
    }
  }
  const std::string target = textAt(v, "target");
  const std::string method = textAt(v, "method");
  GameObject* object = ctx.findObject(target);
  if (!object) throw FieldError("no object named '" + target + "' to bind a click to");

  const TypeInfo* wanted = nullptr;
  if (v.contains("component")) {
    const std::string type = textAt(v, "component");
    wanted = ctx.world().types().find(type);
    if (!wanted) throw FieldError("no component type '" + type + "'");
  }
  bool typeFound = false;
  for (const auto& c : object->components()) {
    // A base type named in the data matches components derived from it. A match without the method
    // does not end the search: a later component may still have it.
    if (c->destroyed() || (wanted && !isA(c->typeInfo(), wanted))) continue;
    typeFound = true;
    if (const MethodInfo* m = findMethod(*c, method)) {
      out.target = c.get();
      out.method = m;
      return;
    }
  }
  if (wanted && !typeFound) throw FieldError("object '" + target + "' has no " + wanted->name);
  throw FieldError((wanted ? wanted->name : "no component of '" + target + "'") + " has no method '" + method +
                   "' to bind a click to");
}

bool Button::bind(Component& target, std::string_view method) {
  const MethodInfo* m = findMethod(target, method);
  if (!m) {
    spdlog::error("{} has no method '{}' to bind a click to", target.typeInfo() ? target.typeInfo()->name : "component",
                  method);
    return false;
  }
  onClick.push_back({Ref<Component>(&target), m});
  return true;
}

bool Button::click() {
  if (destroyed() || !isInteractable()) return false;
  // A handler may remove this button, at once even; nothing of it is touched after that.
  const std::shared_ptr<bool> alive = aliveToken();
  const size_t bound = onClick.size();
  // Handlers bound during the click wait for the next one, and the second test stops the loop if a
  // handler shortens the list.
  for (size_t i = 0; i < bound && i < onClick.size(); ++i) {
    // A copy, because a handler that binds another may reallocate the vector.
    const ClickBinding binding = onClick[i];
    Component* target = binding.target.get();
    if (target && !target->destroyed() && binding.method) {
      if (binding.method->call) {
        binding.method->call(*target);
      } else if (binding.method->routine) {
        target->startRoutine(binding.method->routine(*target));
      }
    }
    if (!*alive) return true;
  }
  // Listeners may add listeners while they run.
  const auto listeners = listeners_;
  for (const auto& listener : listeners) {
    listener();
    if (!*alive) return true;
  }
  // True even when nothing was bound: the click itself was accepted.
  return true;
}

bool Button::boundTo(std::string_view operation) const {
  for (const ClickBinding& b : onClick) {
    if (b.method && b.target && b.method->name == operation) return true;
  }
  return false;
}

void Button::onPointerClick(const PointerEvent&) { click(); }

void Button::attachTo(UiRect& rect) {
  Selectable::attachTo(rect);
  if (UiSystem* s = system()) s->addButton(*this);
}

}  // namespace engine::ui
