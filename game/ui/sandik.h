#pragma once

#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class BolumlerYonetimi;

// The reward chest in front of the shop camera: it opens ("Açıl"), lights up inside, pays out its
// coins with a pop-up of their gold and, when asked, closes again ("Kapan").
class Sandik : public engine::Component {
 public:
  engine::Ref<engine::anim::Animator> sandikAnimator;
  std::vector<engine::Ref<engine::GameObject>> sandikIcPariltilar;  // the glows inside
  engine::Ref<BolumlerYonetimi> bolumlerYonetimi;
  int paraAdet = 0;    // coins to give
  int paraDeger = 0;   // their gold, as the pop-up shows it
  bool durum = false;  // close again after giving

  void awake() override;

  void SandikIcindekilerParlasin(bool parlasin);
  void SandikAcilsin(int adet, bool kapanmadurumu);
  void ParaDogur();
  void SandikKapansin();

  static void kaydet(engine::TypeRegistry& types);
};

}  // namespace game
