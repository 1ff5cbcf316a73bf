#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
class TypeRegistry;
}  // namespace engine

namespace game {

// The handle of a growing knife: drawn on its newest piece, right under the chef's feet, so the
// knife reads as a blade held point down. A look only; nothing else reads it.
class BicakSapi : public engine::Component {
 public:
  engine::Ref<engine::GameObject> uzayan;  // the growing part, whose pieces the handle rides on
  engine::Ref<engine::GameObject> sap;     // the handle's look, a child of the growing part

  void lateUpdate() override;

  static void kaydet(engine::TypeRegistry& types);
};

}  // namespace game
