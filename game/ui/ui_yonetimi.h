#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/time/date_time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/services/video_alici.h"

namespace engine {
class TypeRegistry;
namespace anim {
class Animator;
}
}  // namespace engine

namespace game {

class BolumlerYonetimi;
class EkranaDokunma;
class GunlukBonus;
class LevelGostege;
class Modeller_Satin_Alma_Yonetimi;
class OyunYonetimi;
class SesYonetimi;
class TitresimYonetimi;

// The interface controller: it shows and hides every panel of the 2D interface, writes its texts,
// forwards the buttons to the managers that act on them and runs the ways out of a level's result
// panels. Buttons are bound to its operations by the scene. The interface system reports every
// change of a named interface object to the trace; nothing here writes interface events itself.
class UIYonetimi : public engine::Component, public VideoAlici {
 public:
  using Nesne = engine::Ref<engine::GameObject>;
  using Animator = engine::Ref<engine::anim::Animator>;

  UIYonetimi() : VideoAlici(Sira::UIYonetimi) {}

  Nesne oyunKamerasi;       // hidden while a shop panel or the bonus panel is open
  Nesne satinAlmaKamerasi;  // shows the chosen skin and knife and the bonus chest
  Nesne parlama;            // glow, hidden while a shop panel is open
  Nesne altinFabrikasi;     // carries the coin spawner
  Nesne sozlesmePanel;      // consent
  Nesne sabitPanel;         // gold counter; hidden only while consent is asked
  Nesne acilisPaneli;       // the menu before every attempt
  Nesne logo;
  Nesne bicaklarPaneli, skinlerPaneli, bonusPaneli, ayarlarPaneli;
  Nesne sesKapaliGrafik, titresimKapaliGrafik;  // marks of a setting that is off
  Nesne gostergePaneli;
  engine::Ref<LevelGostege> levelGosterge;
  Nesne gostergeSkipLevel;                      // carries the skip-level offer
  Animator puanGosterge;                        // the gold counter's pulse, flag "Tuvesli"
  engine::Ref<engine::ui::Text> puanYazi;       // total gold
  engine::Ref<engine::ui::Text> LevelPuanYazi;  // gold earned in this level
  engine::Ref<engine::ui::Text> tutorialYazi;
  Nesne kaybetmePaneli, kaybetmeReklamBolumu, kaybetmeTekrarOynaBolumu;
  Animator kaldiginYerdenDevamEt;           // the continue button, trigger "BuyuKucul"
  Nesne hayirDugme;                         // refuses the continue offer
  engine::Ref<engine::ui::Image> cember;    // the countdown ring
  engine::Ref<engine::ui::Text> sayacYazi;  // the countdown's seconds
  Nesne kazanmaPaneli, sonrakiBolumPaneli, puanKatlamaPaneli;
  Animator puanKatlamaSkala;  // trigger "Görün"
  Nesne noThanksDugme, kazanmaTekrarDugme;
  Nesne firlatmaPaneli;
  Animator firlatmaSkala;  // trigger "Görün"
  // Found at creation.
  engine::Ref<EkranaDokunma> ekranadokunma;
  engine::Ref<SesYonetimi> sesyonetimi;
  engine::Ref<TitresimYonetimi> titresimyonetimi;
  engine::Ref<BolumlerYonetimi> bolumlerYonetimi;
  engine::Ref<OyunYonetimi> oyunYonetimi;
  engine::Ref<Modeller_Satin_Alma_Yonetimi> modelYonetimi;
  engine::Ref<GunlukBonus> gunlukBonusYonetimi;
  Nesne itemPaneli;
  Animator itemMenu;  // trigger "Görün"
  engine::Ref<engine::ui::Image> itemGrafik;
  int itemId = 0;
  std::string item;  // "Bıçak" or "Model"
  int kazanilan = 0;
  bool videoreklamkabuledildi = false;  // a rewarded video was watched to the end on this panel
  int katoran = 0;
  bool kazanmadurumu = false;       // the open result panel is the win panel
  bool sahneyuklemeislemi = false;  // a scene reload has been asked for
  engine::DateTime zamanlayici;     // end of the continue countdown, local
  bool zamanlayicibasladi = false;
  int anim = 0;  // the running gold counter routine's number, 0 for none

  // Level 1's lesson on the opening panel: hold to grow the knife, let go to fall.
  Nesne tutmaIpucu;

  void awake() override;
  void update() override;
  void fixedUpdate() override;

  // Touch gate and opening panel.
  void EkranaDokunmayiAc();
  void EkranaDokunmayiKapat();
  void AcilisPaneliniKapat();

  // Menu buttons.
  void AyarlarPaneliAcKapat();
  void SesAcKapat();
  void TitresimAcKapat();
  void BicaklarPaneliAcKapat();
  void SkinlerPaneliAcKapat();
  void BonusPaneliAcDugmesiTiklandi();
  void BonusPaneliKapat();
  void OnayVerildi();
  void Reddedildi();
  void GizlilikPolitikasi();
  void Sozlesme();
  void OyVer();
  void SonrakiSahneyiYukle();

  // Display operations of the level controller.
  void PuanYazisiniGuncelle(int deger);
  void LevelPuanYazisiniGuncelle(int deger);
  void SliderGuncelle(float deger);
  float SliderDegeri() const { return slider; }
  void CanBariAnimasyon();
  void NormalLevelGostergeAktif(int bolumno);
  void SonrakiLevelBonus(int bolumno);
  void SonrakiLevelBoss(int bolumno);
  void BossLevel();
  void BonusLevel();
  void AltinDogur(int adet);
  void TaklaAtmayiGoster();
  void YavasHareket();
  void TaklaGosterimiBitti();
  void LogoyuGizle();

  // Full-screen adverts every so many result panels left without a watched video.
  void TamEkranReklamDurumu();

  // Result panels.
  void KaybetmePaneliniAc();
  void ReklamIzleDevamEt();
  void KaybetmeYenidenOyna();
  void KazanmaPaneliniAc(bool durum);
  void HayirDugmeGorun();
  // The multiplier scale was pressed at `katoran`: the rewarded video for it.
  void PuanKatlaKabulEdildi(int katoran);
  void PuanKatlamaReddedildi();
  void KazanmaPaneliYenidenOyna();
  void SonrakiBolum();
  void KazanmaPaneliniKapat();
  void VideoSonunaKadarIzlendi() override;
  void VideoIzlenmedi() override;
  void ItemPaneliniAc();
  void ItemKullan();
  void ItemPaneliniKapat();
  // The skip-level offer: a rewarded video completes the level.
  void GostergelerBolumAtlaTiklandi();
  void GostergeSkipReklamIzlendi();
  void GostergeSkipReklamIzlenmedi();
  void FirlatmaPaneliniAc();

  static void kaydet(engine::TypeRegistry& types);

 private:
  engine::Routine Animasyon(int deger);
  void geriSayimBaslat();
  void tekrarAcilis();
  void dukkanPaneli(const Nesne& panel);
  void onayVer(int izin);
  void sayfaAc(std::string_view sayfa);
  // A knife before a skin; without either, the next level.
  void itemKontrol();
  void girisSesi();
  void cikisSesi();

  float slider = 0;
  int animSayac = 0;
};

}  // namespace game
