#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class TypeRegistry;
namespace anim {
class Animator;
}
}  // namespace engine

namespace game {

class Oyuncu;

// The camera follower: keeps the camera at a smoothed offset from the chef.
class KameraTakip : public engine::Component {
 public:
  engine::Ref<engine::anim::Animator> animator;  // plays the shake; no shake without it
  engine::Ref<Oyuncu> hedef;
  float yumusatma = 0.125f;  // smoothing time, seconds
  glm::vec3 fark{0};         // extra offset added to the followed point
  glm::vec3 offset{0};       // camera minus chef to keep
  glm::vec3 offsetilk{0};    // the offset of the last focus
  glm::vec3 hiz{0};          // velocity state of the smoothing
  bool sallaniyor = false;
  bool takip = true;

  void start() override;
  void update() override;

  void TakipDurumu(bool durum) { takip = durum; }
  void Sallan();
  void SallanmaBitti() { sallaniyor = false; }
  void Sifirla(glm::vec3 poz);
  void OffsetSifirla();
  void CanavaraAyarla(glm::vec3 poz, glm::vec3 rot);
  void OyuncuyaAyarla(glm::vec3 poz, glm::vec3 rot);
  void OyuncuyaAyarla(glm::vec3 poz, glm::quat rot);
  void KamerayiGeriAl(glm::vec3 _offset) { offset -= _offset; }

  static void kaydet(engine::TypeRegistry& types);

 private:
  glm::vec3 oyuncuKonumu() const;
};

}  // namespace game
