#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/common/ses.h"

namespace engine {
class AudioSourceComponent;
class TypeRegistry;
}  // namespace engine

namespace game {

class SesYonetimi;

// A mace: one heavy clip at each swing's impact, asked for by its animation.
class Gurz : public engine::Component {
 public:
  Klip ses;
  engine::Ref<engine::AudioSourceComponent> sesKaynak;
  engine::Ref<SesYonetimi> sesYonetimi;

  void awake() override;
  void SesCal();

  static void kaydet(engine::TypeRegistry& types);
};

}  // namespace game
