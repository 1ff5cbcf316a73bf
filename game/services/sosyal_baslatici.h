#pragma once

#include "engine/core/component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// Starts the social SDK when its object is created and reports the app's activation to it; while
// the SDK's own screens cover the game, the game stands still.
class SosyalBaslatici : public engine::Component {
 public:
  void awake() override;

  // The SDK's initialisation has ended.
  void InitCallback();
  // The SDK's screens have left the game (true) or covered it (false).
  void OyunGizlendi(bool isGameShown);

  static void kaydet(engine::TypeRegistry& types);
};

}  // namespace game
