/*
 * Turns the stored title and message keys into local notifications and hands them to the platform
 * service. start() has to come first: it fills androidKanalID, which both senders pass along, and
 * registers that channel. When the platform offers no notification service, each step simply
 * returns.
 */
#include "game/services/bildirim_yonetimi.h"

#include <spdlog/spdlog.h>

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "game/common/game_services.h"
#include "game/common/tek_ornek.h"
#include "game/ui/metinler.h"

namespace game {

namespace {

constexpr double kBirGun = 86400;  // seconds

}  // namespace

void BildirimYonetimi::kaydet(engine::TypeRegistry& types) {
  types.add<BildirimYonetimi>("BildirimYonetimi")
      .field("basliklar", &BildirimYonetimi::basliklar)
      .field("mesajlar", &BildirimYonetimi::mesajlar)
      .method<&BildirimYonetimi::BildirimOlustur>("BildirimOlustur")
      .method<&BildirimYonetimi::GunlukBonusHaberVerenBildirimOlustur>("GunlukBonusHaberVerenBildirimOlustur");
}

BildirimYonetimi* BildirimYonetimi::bul(const engine::World& world) { return ilkOrnek<BildirimYonetimi>(world); }

void BildirimYonetimi::awake() { ilk_ = ilkOrnekOl(*this, gameobject); }

void BildirimYonetimi::start() {
  // A later copy whose start() ran would cancel the reminder the first one scheduled and draw
  // another.
  if (!ilk_) return;
  androidKanalID = "Bildirim Kanalı";
  platform::Notifications* bildirimler = notificationsOf(world());
  if (!bildirimler) return;
  // Cancelling comes before scheduling; the other way round it would wipe the new reminder too.
  bildirimler->cancelAll();
  androidKanal = {androidKanalID, "Korvalen Notifications", "Korvalen Daily Notifications"};
  bildirimler->registerChannel(androidKanal);
  BildirimOlustur();
}

void BildirimYonetimi::BildirimOlustur() {
  platform::Notifications* bildirimler = notificationsOf(world());
  if (!bildirimler) return;
  if (basliklar.empty() || mesajlar.empty()) {
    spdlog::error("BildirimYonetimi: the daily reminder needs at least one title and one message");
    return;
  }
  // The title and the message are drawn apart: any title may come with any message.
  auto& r = world().random();
  // Both draws advance the world's own generator, title first, so swapping them changes what a
  // given seed yields.
  const std::string& baslik = basliklar[static_cast<size_t>(r.R(0, static_cast<int>(basliklar.size())))];
  const std::string& mesaj = mesajlar[static_cast<size_t>(r.R(0, static_cast<int>(mesajlar.size())))];
  // Keys become text now, at scheduling time. Both time values are one day, where the bonus notice
  // passes 0 for both.
  androidBildirim = {metin(world(), baslik), metin(world(), mesaj), androidKanalID, kBirGun, kBirGun};
  androidBildirimId = bildirimler->send(androidBildirim);
}

void BildirimYonetimi::GunlukBonusHaberVerenBildirimOlustur() {
  platform::Notifications* bildirimler = notificationsOf(world());
  if (!bildirimler) return;
  bildirimler->send(
      {metin(world(), "bonusBildirimBaslik"), metin(world(), "bonusBildirimMetni"), androidKanalID, 0, 0});
}

}  // namespace game
