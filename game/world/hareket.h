#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class Kup;

// A prop that turns, or swings up and down or sideways about where it was placed. Its motion is a
// function of game time, and it stands still while its first cube is out of view.
class Hareket : public engine::Component {
 public:
  bool dondur = false;
  float hiz = 50;  // degrees per second
  bool yatayHareketEtsin = false;
  int yatayMesafe = 10;
  float yatayHiz = 5;
  bool dikeyHareketEtsin = false;
  int dikeyMesafe = 10;
  float dikeyHiz = 5;

  void awake() override;
  void update() override;

  static void kaydet(engine::TypeRegistry& types);

 private:
  glm::vec3 poz{0};
  std::vector<engine::Ref<Kup>> kupler;
};

}  // namespace game
