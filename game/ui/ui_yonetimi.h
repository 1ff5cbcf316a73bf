#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/services/video_alici.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class LevelGostege;

class BolumlerYonetimi;

// The interface controller: panels, texts and indicators of the 2D interface. Interface objects
// are named after the fields that hold them, and the interface reports their changes to the trace
// as `ui` {name, visible} and `text` {name, text}; a change to an object the scene lacks is written
// under the field's name all the same.
class UIYonetimi : public engine::Component, public VideoAlici {
 public:
  UIYonetimi() : VideoAlici(Sira::UIYonetimi) {}

  engine::Ref<engine::GameObject> logo;          // title logo
  engine::Ref<engine::GameObject> acilisPaneli;  // opening panel
  engine::Ref<engine::ui::Text> puanYazi;        // total gold
  engine::Ref<engine::ui::Text> LevelPuanYazi;   // gold won in this attempt
  engine::Ref<engine::ui::Text> tutorialYazi;    // the tutorial line
  engine::Ref<engine::GameObject> kaybetmePaneli, kaybetmeReklamBolumu, kaybetmeTekrarOynaBolumu;
  engine::Ref<engine::GameObject> kazanmaPaneli, sonrakiBolumPaneli, kazanmaTekrarDugme;
  engine::Ref<engine::GameObject> firlatmaPaneli;
  engine::Ref<LevelGostege> levelGostege;  // the level indicator at the top
  bool kazanmadurumu = false;              // the open result panel is the win panel
  bool videoreklamkabuledildi = false;     // a rewarded video was watched to the end on this panel

  void awake() override;

  void PuanYazisiniGuncelle(int toplam);

  // The level indicator's layouts.
  void NormalLevelGostergeAktif(int bolumno);
  void SonrakiLevelBonus(int bolumno);
  void SonrakiLevelBoss(int bolumno);
  void BossLevel();
  void BonusLevel();
  // Fill of the indicator's bars, 0 to 1.
  void SliderGuncelle(float deger);
  float SliderDegeri() const { return slider; }

  void AcilisPaneliniKapat();
  void EkranaDokunmayiAc();
  void EkranaDokunmayiKapat();

  // Gold won in this attempt.
  void LevelPuanYazisiniGuncelle(int kazanilan);

  // The lose panel: continue after a rewarded video when one is ready, or play again.
  void KaybetmePaneliniAc();
  void ReklamIzleDevamEt();
  void KaybetmeYenidenOyna();
  // The win panel: next level, or play again except after a bonus level (`durum` false).
  void KazanmaPaneliniAc(bool durum);
  void KazanmaPaneliYenidenOyna();
  void SonrakiBolum();
  void SonrakiSahneyiYukle();
  // The outcome of a rewarded video this controller asked for.
  void VideoSonunaKadarIzlendi() override;
  void VideoIzlenmedi() override;
  void FirlatmaPaneliniAc();
  // The multiplier scale was pressed at `katoran`: the rewarded video for it.
  void PuanKatlaKabulEdildi(int katoran);
  void PuanKatlamaReddedildi();
  // The skip-level offer: a rewarded video completes the level.
  void GostergelerBolumAtlaTiklandi();
  void GostergeSkipReklamIzlendi();
  void GostergeSkipReklamIzlenmedi();
  void BonusPaneliKapat();

  // The flip tutorial's line.
  void TaklaAtmayiGoster();
  void YavasHareket();
  void TaklaGosterimiBitti();

  // Flying reward coins, 10 gold each on arrival.
  void AltinDogur(int adet);
  void CanBariAnimasyon();

  // Shows or hides an interface object (which may be missing) and says so in the trace.
  void Goster(const engine::Ref<engine::GameObject>& nesne, std::string_view ad, bool gorunur);

  static void kaydet(engine::TypeRegistry& types);

 private:
  void gorunurluk(std::string_view ad, bool gorunur);
  void yazi(std::string_view ad, std::string_view metin);
  void yazi(const engine::Ref<engine::ui::Text>& metinKutusu, std::string_view ad, std::string_view metin);

  engine::Ref<BolumlerYonetimi> bolumlerYonetimi;
  float slider = 0;
};

}  // namespace game
