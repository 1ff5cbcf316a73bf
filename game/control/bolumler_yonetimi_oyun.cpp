// The level controller during play: progress, camera pull-backs and the relays through which the
// chef's events become sound, vibration, camera moves and the end of the level.
#include <fmt/format.h>

#include "engine/core/world.h"
#include "game/common/game_services.h"
#include "game/control/bolumler_yonetimi.h"
#include "game/control/kamera_takip.h"
#include "game/control/zemin_yonetimi.h"
#include "game/player/oyuncu.h"
#include "game/ui/ui_yonetimi.h"

namespace game {

void BolumlerYonetimi::fixedUpdate() {
  if (oyunBitti || bolumturu == BolumTurleri::Boss || !oyuncu) return;
  dist = oyuncu->gameObject().position().x - oyuncu->baslangicpoz.x;
  if (uiYonetimi && mesafe > 0) uiYonetimi->SliderGuncelle(dist / mesafe);
  if (mesafe - dist < 5 && !bitiskameragerialindi) {
    bitiskameragerialindi = true;
    if (kamera) kamera->KamerayiGeriAl(bitisKameraGeri);
  }
  // The zombie pull-back comes with the zombies.
}

void BolumlerYonetimi::SesCal(std::string_view klip, float ses) {
  if (auto* trace = traceOf(world())) trace->sound("play", klip, ses);
}

void BolumlerYonetimi::OyuncuOldu(bool kadinMi) {
  if (oyunBitti) return;
  oyunBitti = true;
  if (auto* trace = traceOf(world())) trace->death();
  SesCal(kadinMi ? "HatunCiglik" : "Ciglik");
  if (kamera) kamera->TakipDurumu(false);
}

void BolumlerYonetimi::OyuncuYakalandi() {
  if (oyunBitti) return;
  oyunBitti = true;
  if (auto* trace = traceOf(world())) trace->capture();
  SesCal("Yakalanma");
}

void BolumlerYonetimi::BolumBitti(glm::vec3 poz) {
  if (oyunBitti) return;
  oyunBitti = true;
  if (auto* trace = traceOf(world())) trace->finish();
  traceLog(world(), fmt::format("BolumlerYonetimi: level {} finished at x {:.1f}", bolumNo, poz.x));
  SesCal("BolumBitti");
}

void BolumlerYonetimi::KameraSallan() {
  if (kamera) kamera->Sallan();
}

void BolumlerYonetimi::BlokYik(int id) {
  if (!zeminYonetimi) return;
  if (bolumturu == BolumTurleri::Boss) {
    zeminYonetimi->CanavarBlokYik(id);
  } else {
    zeminYonetimi->BlokYik(id);
  }
}

glm::vec3 BolumlerYonetimi::DogulacakPoz(int id) { return zeminYonetimi ? zeminYonetimi->DogulacakPoz(id) : glm::vec3(0); }

float BolumlerYonetimi::DogulacakZeminKalinligi() const { return zeminYonetimi ? zeminYonetimi->dogulacakZeminKalinligi : 0.0f; }

void BolumlerYonetimi::TaklaSesCal() { SesCal("Takla"); }

void BolumlerYonetimi::SaplanmaDogur(glm::vec3 poz, glm::quat rot) {
  engine::Resources* kaynaklar = resourcesOf(world());
  if (!saplanmaPrefab || !kaynaklar) return;
  engine::GameObject& o = kaynaklar->instantiate(world(), *saplanmaPrefab.target, eklenecekler.get(), poz, rot);
  world().destroy(o, 2);
}

void BolumlerYonetimi::EkstraPuanVerMerkez(glm::vec3, glm::quat, int deger, int) {
  // The pop-up and the flying coins come with the reward widgets; the gold is counted here.
  kazanilanAltin += deger;
}

void BolumlerYonetimi::YavasHareket() {}

void BolumlerYonetimi::TaklaGosterimiBitti() { taklagosterimibasladi = false; }

}  // namespace game
