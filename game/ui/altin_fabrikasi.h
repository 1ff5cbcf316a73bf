#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/scene/template.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The coin spawner: reward gold reaches the player only as coins that burst out of this spot and
// fly to the gold counter, each adding 10 gold as it arrives.
class AltinFabrikasi : public engine::Component {
 public:
  engine::TemplateRef altinPrefab;                     // a coin picture that carries its mover
  engine::Ref<engine::GameObject> dogulacakTransform;  // where the coins live while they fly
  engine::Ref<engine::GameObject> puanGosterge;        // the gold counter they fly to

  // Sends `adet` coins flying; none for 0 or less.
  void ParaDogur(int adet);

  static void kaydet(engine::TypeRegistry& types);
};

}  // namespace game
