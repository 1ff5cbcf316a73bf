#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Input;
class TypeRegistry;
}  // namespace engine

namespace game {

class Oyuncu;

// The touch reader: turns the first finger's touches into the chef's knife and flips.
class EkranaDokunma : public engine::Component {
 public:
  engine::Ref<Oyuncu> oyuncu;
  bool dokunulabilir = false;  // touches reach the chef

  void awake() override;
  void update() override;

  void EkranaDokunulabilir(bool durum) { dokunulabilir = durum; }

  // The shop replaced the chef: find him again.
  void OyuncuDegisti();

  static void kaydet(engine::TypeRegistry& types);

 private:
  const engine::Input* input_ = nullptr;  // found once, when it wakes
};

}  // namespace game
