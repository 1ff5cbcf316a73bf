#pragma once

#include <vector>

#include "engine/core/component.h"
#include "game/control/zemin_blok.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// On a sky: the floor colour pairs that stand out against it. A level under this sky draws its
// floor from these instead of the level type's own pairs.
class ZeminPaleti : public engine::Component {
 public:
  std::vector<ZeminRenkleri> renkler;

  static void kaydet(engine::TypeRegistry& types);
};

}  // namespace game
