#pragma once

#include "engine/core/component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The daily bonus: a chest that can be opened once a day.
class GunlukBonus : public engine::Component {
 public:
  bool bonushazir = false;  // the chest can be opened now

  void BonusPaneliAcildi();
  void BonusPaneliKapatildi();

  static void kaydet(engine::TypeRegistry& types);
};

}  // namespace game
