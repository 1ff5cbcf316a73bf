/*
 * Offers a rewarded video from a button and pays out coins once it has been watched to the end.
 * Each update shows the loading sign while no video is ready, and a click reads that sign to
 * decide whether to start one. The show call gets this game object, and the reward is paid in
 * VideoSonunaKadarIzlendi, not at the click.
 */
#include "game/ui/video_izle_puan_kazan_dugme.h"

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/control/bolumler_yonetimi.h"
#include "game/services/reklam_yonetimi.h"

namespace game {

void VideoIzlePuanKazanDugme::kaydet(engine::TypeRegistry& types) {
  types.add<VideoIzlePuanKazanDugme>("VideoIzlePuanKazanDugme")
      .field("verilecekPuan", &VideoIzlePuanKazanDugme::verilecekPuan)
      .field("yukleniyor", &VideoIzlePuanKazanDugme::yukleniyor)
      .method<&VideoIzlePuanKazanDugme::DugmeTiklandi>("DugmeTiklandi")
      .method<&VideoIzlePuanKazanDugme::VideoSonunaKadarIzlendi>("VideoSonunaKadarIzlendi")
      .method<&VideoIzlePuanKazanDugme::VideoIzlenmedi>("VideoIzlenmedi");
}

void VideoIzlePuanKazanDugme::start() {
  bolumlerYonetimi = world().findObjectOfType<BolumlerYonetimi>();
  dugme = gameObject().getComponent<engine::ui::Button>();
  if (dugme) dugme->bind(*this, "DugmeTiklandi");
}

void VideoIzlePuanKazanDugme::update() {
  if (!yukleniyor) return;
  const bool bekliyor = !ReklamYonetimi::RewardedVideoHazir(world());
  // The sign is touched only when its state has to change.
  if (yukleniyor->activeSelf() != bekliyor) yukleniyor->setActive(bekliyor);
}

// Without a loading sign the readiness query itself decides.
bool VideoIzlePuanKazanDugme::hazir() const {
  // With a sign, the answer is as old as the last update.
  return yukleniyor ? !yukleniyor->activeSelf() : ReklamYonetimi::RewardedVideoHazir(world());
}

void VideoIzlePuanKazanDugme::DugmeTiklandi() {
  if (hazir()) ReklamYonetimi::ShowRewardedVideo(gameObject());
}

void VideoIzlePuanKazanDugme::VideoSonunaKadarIzlendi() {
  if (!bolumlerYonetimi) return;
  bolumlerYonetimi->IstegeBagliReklamIzledi();
  bolumlerYonetimi->SandikSesiCal(0);
  // Whole coins only: 50 gives 5, while 55 also gives 5.
  bolumlerYonetimi->AltinDogur(verilecekPuan / 10);
}

}  // namespace game
