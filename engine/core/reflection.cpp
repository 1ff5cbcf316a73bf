/*
 * Finds component classes by name or C++ type, and their fields and methods by name; a miss gives
 * nullptr.
 */
#include "engine/core/reflection.h"

namespace engine {

const FieldInfo* TypeInfo::findField(std::string_view field) const {
  // Goes from the class up through its bases, so its own field hides an inherited one of the same
  // name.
  for (const TypeInfo* t = this; t; t = t->base) {
    for (const auto& f : t->fields) {
      if (f.name == field) return &f;
    }
  }
  return nullptr;
}

const MethodInfo* TypeInfo::findMethod(std::string_view method) const {
  for (const auto& m : methods) {
    if (m.name == method) return &m;
  }
  return nullptr;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::of(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

}  // namespace engine
