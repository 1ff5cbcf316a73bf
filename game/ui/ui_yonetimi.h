#pragma once

#include "engine/core/component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The interface controller: panels, texts and indicators of the 2D interface.
class UIYonetimi : public engine::Component {
 public:
  void PuanYazisiniGuncelle(int toplam);

  static void kaydet(engine::TypeRegistry& types);
};

}  // namespace game
