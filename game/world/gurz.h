#pragma once

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class AudioSourceComponent;
class TypeRegistry;
}  // namespace engine

namespace game {

// A mace: one heavy clip at each swing's impact, asked for by its animation.
class Gurz : public engine::Component {
 public:
  std::string ses;
  engine::Ref<engine::AudioSourceComponent> sesKaynak;

  void awake() override;
  void SesCal();

  static void kaydet(engine::TypeRegistry& types);

 private:
  engine::ClipHandle klip_;  // `ses`, resolved when the mace is created
};

}  // namespace game
