#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {
class TypeRegistry;
class World;
}  // namespace engine

namespace game {

// The advertising bridge between the game and the advertising service. One instance lives for the
// whole run; later copies remove themselves.
class ReklamYonetimi : public engine::Component {
 public:
  bool bannerHazir = false;               // a banner has loaded and can be shown
  engine::Ref<engine::GameObject> nesne;  // the object that asked for the last rewarded video

  // The scene object of the first instance, shared by the class.
  static inline engine::Ref<engine::GameObject> gameobject;

  void awake() override;
  void onDestroy() override;

  void ShowBanner();
  void HideBanner();
  // Shows a rewarded video if one is ready; when it ends, the first video receiver (VideoAlici) on
  // `_nesne` hears whether it was watched to the end.
  void ShowRewardedVideo(engine::GameObject& _nesne);
  // The service has a rewarded video ready.
  static bool RewardedVideoHazir(const engine::World& world);

  static void kaydet(engine::TypeRegistry& types);
};

}  // namespace game
