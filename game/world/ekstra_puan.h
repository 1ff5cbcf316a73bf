#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// A score text that rises by a fixed amount every frame for as long as it exists.
class EkstraPuan : public engine::Component {
 public:
  float hiz = 0.4f;  // world units per frame
  float omur = 3;    // seconds until it is gone, long after it has risen out of view; 0 keeps it

  void start() override;
  void update() override;
  void PuanDegeriniGoster(int deger, int yazibuyukluk);

  // "+" and the value as it is: "+0", "+25", "+-5".
  static std::string yazi(int deger);

  static void kaydet(engine::TypeRegistry& types);
};

}  // namespace game
