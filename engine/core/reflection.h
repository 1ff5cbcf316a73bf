#pragma once

#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/field_io.h"
#include "engine/core/hook_list.h"
#include "engine/core/hooks.h"
#include "engine/core/pool.h"
#include "engine/core/routine.h"
#include "engine/core/string_hash.h"

namespace engine {

class Component;

// One configurable field of a component class, set from scene and template data by name.
struct FieldInfo {
  std::string name;
  std::function<void(Component&, const nlohmann::json&, FieldContext&)> set;
};

// One method that scheduled calls and animation events may call by name.
struct MethodInfo {
  std::string name;
  void (*call)(Component&) = nullptr;
  Routine (*routine)(Component&) = nullptr;  // set instead of call for methods that are routines
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  HookMask hooks = 0;
  HookRuns runs;                                       // for components of exactly this class
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract bases
  // Makes one in `size` bytes at `at`, for objects that keep their components beside them; empty
  // where create is, or for a class aligned beyond what the pool gives.
  Component* (*construct)(void* at) = nullptr;
  std::size_t size = 0;
  std::size_t index = 0;  // its place in the order of registration
  const TypeInfo* base = nullptr;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  const FieldInfo* findField(std::string_view field) const;
  const MethodInfo* findMethod(std::string_view method) const;
};

template <class T>
constexpr HookMask hookMaskOf();

class TypeRegistry;

// Fluent description of a component class:
//   types.add<Oyuncu>("Oyuncu").field("hiz", &Oyuncu::hiz).method<&Oyuncu::OyuncuOldu>("OyuncuOldu");
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class Field>
  TypeBuilder& field(std::string name, Field T::*member) {
    info_.fields.push_back({std::move(name), [member](Component& c, const nlohmann::json& v, FieldContext& ctx) {
                              readField(v, static_cast<T&>(c).*member, ctx);
                            }});
    return *this;
  }

  template <auto Method>
  TypeBuilder& method(std::string name) {
    using Result = decltype((std::declval<T&>().*Method)());
    if constexpr (std::is_same_v<Result, Routine>) {
      info_.methods.push_back(
          {std::move(name), nullptr, [](Component& c) -> Routine { return (static_cast<T&>(c).*Method)(); }});
    } else {
      info_.methods.push_back({std::move(name), [](Component& c) { (static_cast<T&>(c).*Method)(); }, nullptr});
    }
    return *this;
  }

 private:
  TypeInfo& info_;
};

// The registry of component classes: created once at start-up, read-only afterwards.
class TypeRegistry {
 public:
  template <class T>
  TypeBuilder<T> add(std::string name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = typeid(T);
    info->hooks = hookMaskOf<T>();
    if constexpr ((hookMaskOf<T>() & kHookFixedUpdate) != 0)
      info->runs.fixedUpdate = &runHooks<T, FrameHook::kFixedUpdate>;
    if constexpr ((hookMaskOf<T>() & kHookUpdate) != 0) info->runs.update = &runHooks<T, FrameHook::kUpdate>;
    if constexpr ((hookMaskOf<T>() & kHookLateUpdate) != 0)
      info->runs.lateUpdate = &runHooks<T, FrameHook::kLateUpdate>;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
      info->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
      if constexpr (alignof(T) <= Pool::kAlign) {
        info->construct = [](void* at) -> Component* { return ::new (at) T(); };
        info->size = sizeof(T);
      }
    }
    info->index = infos_.size();
    TypeInfo& ref = *info;
    if (byName_.contains(ref.name)) throw std::logic_error("component type registered twice: " + ref.name);
    byName_.emplace(ref.name, &ref);
    byType_.emplace(ref.type, &ref);
    infos_.push_back(std::move(info));
    return TypeBuilder<T>(ref);
  }

  // Declares that T inherits the fields and methods of an already registered Base.
  template <class T, class Base>
  void inherits() {
    const_cast<TypeInfo*>(of<T>())->base = of<Base>();
  }

  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* of(std::type_index type) const;
  std::size_t count() const { return infos_.size(); }
  template <class T>
  const TypeInfo* of() const {
    return of(typeid(T));
  }

 private:
  std::vector<std::unique_ptr<TypeInfo>> infos_;
  std::unordered_map<std::string, const TypeInfo*, StringHash, std::equal_to<>> byName_;
  std::unordered_map<std::type_index, const TypeInfo*> byType_;
};

}  // namespace engine

#include "engine/core/component.h"

namespace engine {

template <class T>
constexpr HookMask hookMaskOf() {
  HookMask mask = 0;
  if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), decltype(&Component::fixedUpdate)>) mask |= kHookFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::update), decltype(&Component::update)>) mask |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::lateUpdate), decltype(&Component::lateUpdate)>) mask |= kHookLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::onTriggerEnter), decltype(&Component::onTriggerEnter)> ||
                !std::is_same_v<decltype(&T::onTriggerExit), decltype(&Component::onTriggerExit)>)
    mask |= kHookTriggers;
  if constexpr (!std::is_same_v<decltype(&T::onBecameVisible), decltype(&Component::onBecameVisible)> ||
                !std::is_same_v<decltype(&T::onBecameInvisible), decltype(&Component::onBecameInvisible)>)
    mask |= kHookVisibility;
  return mask;
}

}  // namespace engine
