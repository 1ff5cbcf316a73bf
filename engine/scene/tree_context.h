#pragma once

#include <string_view>

#include "engine/core/field_io.h"
#include "engine/core/game_object.h"

namespace engine {

// Resolves names inside one object tree: a slash path from its root, or else the first object of
// that name anywhere in it; the root answers to "" and ".".
class TreeContext : public FieldContext {
 public:
  TreeContext(World& world, GameObject& root) : world_(world), root_(root) {}

  GameObject* findObject(std::string_view path) override;
  World& world() override { return world_; }

  static GameObject* findByName(GameObject& from, std::string_view name);

 private:
  World& world_;
  GameObject& root_;
};

}  // namespace engine
