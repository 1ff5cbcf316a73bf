#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/scene/render_components.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class Oyuncu;

// A knife: a growing part of pieces, a tip and a trail. Let go it shrinks away; broken its pieces
// fly apart.
class Bicak : public engine::Component {
 public:
  int bicakID = 1;
  engine::Ref<engine::GameObject> uzayanBolum;
  engine::Ref<engine::GameObject> ucBolum;
  float kuculmeMiktari = 0.03f;  // scale lost per frame while shrinking
  float kirilmaSuresi = 2;       // seconds the finger may hold it
  engine::Ref<engine::render::TrailRenderer> kuyruk;
  bool keskin = true;  // the first zombie or boss hit of a flip blunts it
  bool bosta = false;  // let go, shrinking or broken: its parts ignore new contacts

  void awake() override;

  void BicakKaybolsun(float suresonra);
  void BicakKirilsin();
  void KuyrukGoster(bool goster);

  static void kaydet(engine::TypeRegistry& types);

 private:
  engine::Routine kuculme(float suresonra);
};

// The growing part of a knife: its pieces are shown one per growth step.
class BicakUzayanBolum : public engine::Component {
 public:
  float ozelYukseklik = 0;  // growth per step when set
  std::vector<engine::Ref<engine::GameObject>> parcalar;
  float mesafe = 0;  // average rendered height of a piece

  void awake() override;

  static void kaydet(engine::TypeRegistry& types);
};

// On both parts of a knife: holds the part in place once released and passes its contacts to the
// chef.
class BicakParca : public engine::Component {
 public:
  bool sabitle = false;
  bool olumalaninacarpti = false;
  glm::vec3 poz{0};
  engine::Ref<Oyuncu> oyuncu;

  void awake() override;
  void fixedUpdate() override { tut(); }
  void update() override { tut(); }
  void onCollisionEnter(const engine::Collision& c) override;
  void onCollisionStay(const engine::Collision& c) override;
  void onTriggerEnter(const engine::Collision& c) override;

  static void kaydet(engine::TypeRegistry& types);

 private:
  void tut();
};

}  // namespace game
