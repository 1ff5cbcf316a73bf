#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
class TypeRegistry;
}  // namespace engine

namespace game {

// A loading spinner: turns its picture `Progress` by `RotationSpeed` degrees a second about the
// view axis (the picture's local Z). It follows unscaled time, so a paused game still shows it
// turning. Interface images are drawn unrotated, so the picture should be a world picture.
class Spinner : public engine::Component {
 public:
  engine::Ref<engine::GameObject> Progress;
  float RotationSpeed = 100;

  void update() override;

  static void kaydet(engine::TypeRegistry& types);
};

}  // namespace game
