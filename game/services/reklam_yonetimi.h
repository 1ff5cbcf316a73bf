#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The advertising bridge between the game and the advertising service. One instance lives for the
// whole run; later copies remove themselves.
class ReklamYonetimi : public engine::Component {
 public:
  bool bannerHazir = false;  // a banner has loaded and can be shown

  // The scene object of the first instance, shared by the class.
  static inline engine::Ref<engine::GameObject> gameobject;

  void awake() override;
  void onDestroy() override;

  void ShowBanner();

  static void kaydet(engine::TypeRegistry& types);
};

}  // namespace game
