#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {
class Store;
class TypeRegistry;
class World;
}  // namespace engine

namespace platform {
class Vibration;
}

namespace game {

class SesYonetimi;

// Vibrates the phone for the game and keeps the vibration setting ("Titreşim"). One instance
// lives for the whole run; later copies remove themselves.
class TitresimYonetimi : public engine::Component {
 public:
  // The scene object of the first instance, shared by the class.
  static inline engine::Ref<engine::GameObject> gameobject;

  bool titresimAcik = true;
  engine::Ref<SesYonetimi> sesyonetimi;  // for the toggle's button sounds

  // The run's vibration manager: the first instance, or the scene's own before one has registered.
  static TitresimYonetimi* bul(const engine::World& world);

  void awake() override;

  void Titres(std::int64_t sure);  // milliseconds, while vibration is on
  void Titresme();                 // cancels a vibration under way, whatever the setting
  void TitresimAcikKapali();

  static void kaydet(engine::TypeRegistry& types);

 private:
  engine::Store* store_ = nullptr;
  platform::Vibration* titresim_ = nullptr;
};

}  // namespace game
