#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "platform/notifications.h"

namespace engine {
class TypeRegistry;
class World;
}  // namespace engine

namespace game {

// The app's local notifications: at every start of the app it clears the old ones and schedules a
// daily reminder a day ahead, and it tells the player when the daily bonus has become ready. One
// instance lives for the whole run; later copies remove themselves.
class BildirimYonetimi : public engine::Component {
 public:
  // The scene object of the first instance, shared by the class.
  static inline engine::Ref<engine::GameObject> gameobject;

  std::vector<std::string> basliklar;  // the reminder's titles, as keys of the text table
  std::vector<std::string> mesajlar;   // its messages, drawn apart from the title
  std::string androidKanalID;
  int androidBildirimId = 0;  // what the device called the daily reminder
  platform::NotificationChannel androidKanal;
  platform::Notification androidBildirim;

  // The run's notification manager: the first instance, or the scene's own before one has woken.
  static BildirimYonetimi* bul(const engine::World& world);

  void awake() override;
  void start() override;

  void BildirimOlustur();
  void GunlukBonusHaberVerenBildirimOlustur();

  static void kaydet(engine::TypeRegistry& types);

 private:
  bool ilk_ = false;  // this is the instance that lives on
};

}  // namespace game
