#include "game/ui/ui_yonetimi.h"

#include <string>

#include <fmt/format.h>

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/harness/trace.h"
#include "engine/scene/scene_manager.h"
#include "game/common/game_services.h"
#include "game/control/bolumler_yonetimi.h"
#include "game/player/ekrana_dokunma.h"
#include "game/services/reklam_yonetimi.h"
#include "game/ui/level_gostege.h"

namespace game {

void UIYonetimi::kaydet(engine::TypeRegistry& types) {
  types.add<UIYonetimi>("UIYonetimi")
      .field("logo", &UIYonetimi::logo)
      .field("acilisPaneli", &UIYonetimi::acilisPaneli)
      .field("puanYazi", &UIYonetimi::puanYazi)
      .field("LevelPuanYazi", &UIYonetimi::LevelPuanYazi)
      .field("tutorialYazi", &UIYonetimi::tutorialYazi)
      .field("kaybetmePaneli", &UIYonetimi::kaybetmePaneli)
      .field("kaybetmeReklamBolumu", &UIYonetimi::kaybetmeReklamBolumu)
      .field("kaybetmeTekrarOynaBolumu", &UIYonetimi::kaybetmeTekrarOynaBolumu)
      .field("kazanmaPaneli", &UIYonetimi::kazanmaPaneli)
      .field("sonrakiBolumPaneli", &UIYonetimi::sonrakiBolumPaneli)
      .field("kazanmaTekrarDugme", &UIYonetimi::kazanmaTekrarDugme)
      .field("firlatmaPaneli", &UIYonetimi::firlatmaPaneli)
      .field("levelGostege", &UIYonetimi::levelGostege)
      .method<&UIYonetimi::ReklamIzleDevamEt>("ReklamIzleDevamEt")
      .method<&UIYonetimi::KaybetmeYenidenOyna>("KaybetmeYenidenOyna")
      .method<&UIYonetimi::KazanmaPaneliYenidenOyna>("KazanmaPaneliYenidenOyna")
      .method<&UIYonetimi::SonrakiBolum>("SonrakiBolum")
      .method<&UIYonetimi::SonrakiSahneyiYukle>("SonrakiSahneyiYukle")
      .method<&UIYonetimi::VideoSonunaKadarIzlendi>("VideoSonunaKadarIzlendi")
      .method<&UIYonetimi::VideoIzlenmedi>("VideoIzlenmedi")
      .method<&UIYonetimi::FirlatmaPaneliniAc>("FirlatmaPaneliniAc");
}

void UIYonetimi::awake() { bolumlerYonetimi = world().findObjectOfType<BolumlerYonetimi>(); }

void UIYonetimi::gorunurluk(std::string_view ad, bool gorunur) {
  if (auto* trace = traceOf(world())) trace->ui(ad, gorunur);
}

void UIYonetimi::yazi(std::string_view ad, std::string_view metin) {
  if (auto* trace = traceOf(world())) trace->text(ad, metin);
}

void UIYonetimi::Goster(const engine::Ref<engine::GameObject>& nesne, std::string_view ad, bool gorunur) {
  // A real interface object reports itself at the end of the frame.
  if (nesne) {
    nesne->setActive(gorunur);
  } else {
    gorunurluk(ad, gorunur);
  }
}

void UIYonetimi::yazi(const engine::Ref<engine::ui::Text>& metinKutusu, std::string_view ad, std::string_view metin) {
  if (metinKutusu) {
    metinKutusu->text = metin;
  } else {
    yazi(ad, metin);
  }
}

void UIYonetimi::PuanYazisiniGuncelle(int toplam) { yazi(puanYazi, "puanYazi", std::to_string(toplam)); }

// The indicator's layouts go to the scene's indicator; a scene without one (a test's) only has them
// written to the trace under the indicator's names.
void UIYonetimi::NormalLevelGostergeAktif(int bolumno) {
  if (levelGostege) return levelGostege->NormalLevelGostergeAktif(bolumno);
  gorunurluk("normalLevelGosterge", true);
  gorunurluk("bossBonusLevelGosterge", false);
  gorunurluk("bonusGrafik", false);
  gorunurluk("bossGrafik", false);
  yazi("solYazi", std::to_string(bolumno));
  yazi("sagYazi", std::to_string(bolumno + 1));
}

void UIYonetimi::SonrakiLevelBonus(int bolumno) {
  if (levelGostege) return levelGostege->SonrakiLevelBonus(bolumno);
  gorunurluk("normalLevelGosterge", true);
  gorunurluk("bonusGrafik", true);
  gorunurluk("bossBonusLevelGosterge", false);
  gorunurluk("bossGrafik", false);
  yazi("solYazi", std::to_string(bolumno));
  yazi("sagYazi", "");
}

void UIYonetimi::SonrakiLevelBoss(int bolumno) {
  if (levelGostege) return levelGostege->SonrakiLevelBoss(bolumno);
  gorunurluk("normalLevelGosterge", true);
  gorunurluk("bossGrafik", true);
  gorunurluk("bossBonusLevelGosterge", false);
  gorunurluk("bonusGrafik", false);
  yazi("solYazi", std::to_string(bolumno));
  yazi("sagYazi", "");
}

void UIYonetimi::BossLevel() {
  if (levelGostege) return levelGostege->BossLevel();
  gorunurluk("bossBonusLevelGosterge", true);
  gorunurluk("pembeSlider", true);
  gorunurluk("ustBossGrafik", true);
  gorunurluk("normalLevelGosterge", false);
  gorunurluk("yesilSlider", false);
  gorunurluk("ustBonusGrafik", false);
}

void UIYonetimi::BonusLevel() {
  if (levelGostege) return levelGostege->BonusLevel();
  gorunurluk("bossBonusLevelGosterge", true);
  gorunurluk("yesilSlider", true);
  gorunurluk("ustBonusGrafik", true);
  gorunurluk("normalLevelGosterge", false);
  gorunurluk("pembeSlider", false);
  gorunurluk("ustBossGrafik", false);
}

void UIYonetimi::SliderGuncelle(float deger) {
  slider = deger;
  if (levelGostege) levelGostege->Doldur(deger);
}

void UIYonetimi::AcilisPaneliniKapat() { Goster(acilisPaneli, "acilisPaneli", false); }

void UIYonetimi::EkranaDokunmayiAc() {
  Goster(acilisPaneli, "acilisPaneli", false);
  if (auto* dokunma = world().findObjectOfType<EkranaDokunma>()) dokunma->dokunulabilir = true;
}

void UIYonetimi::EkranaDokunmayiKapat() {
  if (auto* dokunma = world().findObjectOfType<EkranaDokunma>()) dokunma->dokunulabilir = false;
}

void UIYonetimi::LevelPuanYazisiniGuncelle(int kazanilan) {
  yazi(LevelPuanYazi, "LevelPuanYazi", std::to_string(kazanilan));
}

// ---------------------------------------------------------------------------------------------
// Result panels

void UIYonetimi::KaybetmePaneliniAc() {
  videoreklamkabuledildi = false;
  kazanmadurumu = false;
  Goster(kaybetmePaneli, "kaybetmePaneli", true);
  // Continuing is offered only when a video can be shown; playing again always is.
  Goster(kaybetmeReklamBolumu, "kaybetmeReklamBolumu", ReklamYonetimi::RewardedVideoHazir(world()));
  Goster(kaybetmeTekrarOynaBolumu, "kaybetmeTekrarOynaBolumu", true);
}

void UIYonetimi::ReklamIzleDevamEt() {
  if (bolumlerYonetimi) bolumlerYonetimi->MenuGirisSesCal();
  Goster(kaybetmeReklamBolumu, "kaybetmeReklamBolumu", false);
  ReklamYonetimi::ShowRewardedVideo(gameObject());
}

void UIYonetimi::KaybetmeYenidenOyna() {
  if (bolumlerYonetimi) bolumlerYonetimi->MenuGirisSesCal();
  Goster(kaybetmePaneli, "kaybetmePaneli", false);
  if (bolumlerYonetimi) bolumlerYonetimi->YenidenOyna(false);
  EkranaDokunmayiAc();
}

void UIYonetimi::KazanmaPaneliniAc(bool durum) {
  videoreklamkabuledildi = false;
  kazanmadurumu = true;
  Goster(kazanmaTekrarDugme, "kazanmaTekrarDugme", durum);
  Goster(kazanmaPaneli, "kazanmaPaneli", true);
  Goster(sonrakiBolumPaneli, "sonrakiBolumPaneli", true);
}

void UIYonetimi::KazanmaPaneliYenidenOyna() {
  if (bolumlerYonetimi) bolumlerYonetimi->MenuGirisSesCal();
  Goster(kazanmaPaneli, "kazanmaPaneli", false);
  if (bolumlerYonetimi) bolumlerYonetimi->YenidenOyna(true);
  EkranaDokunmayiAc();
}

void UIYonetimi::SonrakiBolum() {
  if (bolumlerYonetimi) bolumlerYonetimi->MenuGirisSesCal();
  Goster(kazanmaPaneli, "kazanmaPaneli", false);
  SonrakiSahneyiYukle();
}

void UIYonetimi::SonrakiSahneyiYukle() {
  // The scene is rebuilt in place of the current one: nothing of the finished level lingers to
  // be found by the new one. The reloaded scene starts the level the store now holds.
  if (auto* sahneler = world().service<engine::SceneManager>()) sahneler->load(sahneler->activeName());
}

void UIYonetimi::VideoSonunaKadarIzlendi() {
  if (bolumlerYonetimi) bolumlerYonetimi->IstegeBagliReklamIzledi();
  videoreklamkabuledildi = true;
  if (kazanmadurumu) return;
  Goster(kaybetmePaneli, "kaybetmePaneli", false);
  if (bolumlerYonetimi) bolumlerYonetimi->KaldiginYerdenDevamEt();
}

void UIYonetimi::VideoIzlenmedi() {
  videoreklamkabuledildi = false;
  if (kazanmadurumu) return;
  Goster(kaybetmeReklamBolumu, "kaybetmeReklamBolumu", false);
  Goster(kaybetmeTekrarOynaBolumu, "kaybetmeTekrarOynaBolumu", true);
}

void UIYonetimi::FirlatmaPaneliniAc() { Goster(firlatmaPaneli, "firlatmaPaneli", true); }

void UIYonetimi::PuanKatlaKabulEdildi(int) {}
void UIYonetimi::PuanKatlamaReddedildi() {}
void UIYonetimi::GostergelerBolumAtlaTiklandi() {}
void UIYonetimi::GostergeSkipReklamIzlendi() {}
void UIYonetimi::GostergeSkipReklamIzlenmedi() {}
void UIYonetimi::BonusPaneliKapat() {}

// ---------------------------------------------------------------------------------------------
// Tutorial, coins, life bar

void UIYonetimi::TaklaAtmayiGoster() {
  Goster(
      tutorialYazi ? engine::Ref<engine::GameObject>(&tutorialYazi->gameObject()) : engine::Ref<engine::GameObject>(),
      "tutorialYazi", true);
  yazi(tutorialYazi, "tutorialYazi", "tap and flip to kill zombies");
}

void UIYonetimi::YavasHareket() { yazi(tutorialYazi, "tutorialYazi", ""); }

void UIYonetimi::TaklaGosterimiBitti() {
  Goster(
      tutorialYazi ? engine::Ref<engine::GameObject>(&tutorialYazi->gameObject()) : engine::Ref<engine::GameObject>(),
      "tutorialYazi", false);
  if (auto* store = storeOf(world())) store->setString("Takla", "Gösterildi");
}

void UIYonetimi::AltinDogur(int adet) { traceLog(world(), fmt::format("UIYonetimi: {} coins fly", adet)); }

void UIYonetimi::CanBariAnimasyon() {
  if (levelGostege) levelGostege->CanBariAnimasyon();
}

}  // namespace game
