#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class TypeRegistry;
}
namespace engine::render {
class SkyDome;
}

namespace game {

// Turns the clouds of the sky it points at: while enabled, every frame the clouds' turn becomes
// game time × `hiz`.
class BulutHareket : public engine::Component {
 public:
  engine::Ref<engine::render::SkyDome> gokyuzu;
  float hiz = 1;  // degrees per game second

  void update() override;

  static void kaydet(engine::TypeRegistry& types);
};

}  // namespace game
