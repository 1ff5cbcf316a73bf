/*
 * Moves the player between the menu, play and the result panels. awake finds the managers and sets
 * the starting view; touches and buttons then switch panels, and a result panel leads to a replay,
 * a continued attempt or a scene reload. Two flags steer that last part: kazanmadurumu, set as a
 * result panel opens, tells the video callbacks which panel they answer for, and
 * videoreklamkabuledildi spares the player the full-screen advert after a watched video. Scene
 * references that are not bound are skipped, so one absent panel does not stop the rest.
 */
#include "game/ui/ui_yonetimi.h"

#include <chrono>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/stored_time.h"
#include "engine/ui/ui_system.h"
#include "game/common/game_services.h"
#include "game/common/tek_ornek.h"
#include "game/control/bolumler_yonetimi.h"
#include "game/control/oyun_yonetimi.h"
#include "game/player/ekrana_dokunma.h"
#include "game/services/reklam_yonetimi.h"
#include "game/services/ses_yonetimi.h"
#include "game/services/titresim_yonetimi.h"
#include "game/shop/modeller_satin_alma_yonetimi.h"
#include "game/ui/altin_fabrikasi.h"
#include "game/ui/gunluk_bonus.h"
#include "game/ui/level_gostege.h"
#include "game/ui/metinler.h"

namespace game {
namespace {

using Nesne = UIYonetimi::Nesne;

constexpr std::string_view kBicak = "Bıçak";
constexpr std::string_view kModel = "Model";
constexpr std::string_view kGorun = "Görün";

// An unbound reference is skipped, which lets callers switch whole lists of objects without
// testing each entry.
void goster(const Nesne& nesne, bool gorunur) {
  if (nesne) nesne->setActive(gorunur);
}

// Reads the object's own switch, not its parents': a panel switched on under a hidden parent still
// counts as open. An unbound panel counts as closed.
bool acik(const Nesne& nesne) { return nesne && nesne->activeSelf(); }

void tetikle(const UIYonetimi::Animator& animator, std::string_view tetik) {
  if (animator) animator->setTrigger(tetik);
}

void yaz(const engine::Ref<engine::ui::Text>& yazi, std::string metin) {
  if (yazi) yazi->setText(metin);
}

// The local clock's offset as the tamper-resistant clock reads it, in whole seconds.
engine::FixedLocalZone yerelBolge(const engine::TamperResistantClock& saat) {
  // The two readings are taken moments apart, so their difference is slightly off the true offset;
  // rounding removes that. A difference of 10799.999998 s becomes 10800 s, three hours.
  const auto fark = saat.nowLocal().ticks() - saat.now().ticks();
  return engine::FixedLocalZone(std::chrono::round<std::chrono::seconds>(fark));
}

}  // namespace

// These strings are the names that invoke and the scene's bindings use. Changing "HayirDugmeGorun"
// here alone, for example, would break the delayed call in KazanmaPaneliniAc.
void UIYonetimi::kaydet(engine::TypeRegistry& types) {
  types.add<UIYonetimi>("UIYonetimi")
      .field("oyunKamerasi", &UIYonetimi::oyunKamerasi)
      .field("satinAlmaKamerasi", &UIYonetimi::satinAlmaKamerasi)
      .field("parlama", &UIYonetimi::parlama)
      .field("altinFabrikasi", &UIYonetimi::altinFabrikasi)
      .field("sozlesmePanel", &UIYonetimi::sozlesmePanel)
      .field("sabitPanel", &UIYonetimi::sabitPanel)
      .field("acilisPaneli", &UIYonetimi::acilisPaneli)
      .field("logo", &UIYonetimi::logo)
      .field("bicaklarPaneli", &UIYonetimi::bicaklarPaneli)
      .field("skinlerPaneli", &UIYonetimi::skinlerPaneli)
      .field("bonusPaneli", &UIYonetimi::bonusPaneli)
      .field("ayarlarPaneli", &UIYonetimi::ayarlarPaneli)
      .field("sesKapaliGrafik", &UIYonetimi::sesKapaliGrafik)
      .field("titresimKapaliGrafik", &UIYonetimi::titresimKapaliGrafik)
      .field("gostergePaneli", &UIYonetimi::gostergePaneli)
      .field("levelGosterge", &UIYonetimi::levelGosterge)
      .field("gostergeSkipLevel", &UIYonetimi::gostergeSkipLevel)
      .field("puanGosterge", &UIYonetimi::puanGosterge)
      .field("puanYazi", &UIYonetimi::puanYazi)
      .field("LevelPuanYazi", &UIYonetimi::LevelPuanYazi)
      .field("tutorialYazi", &UIYonetimi::tutorialYazi)
      .field("kaybetmePaneli", &UIYonetimi::kaybetmePaneli)
      .field("kaybetmeReklamBolumu", &UIYonetimi::kaybetmeReklamBolumu)
      .field("kaybetmeTekrarOynaBolumu", &UIYonetimi::kaybetmeTekrarOynaBolumu)
      .field("kaldiginYerdenDevamEt", &UIYonetimi::kaldiginYerdenDevamEt)
      .field("hayirDugme", &UIYonetimi::hayirDugme)
      .field("cember", &UIYonetimi::cember)
      .field("sayacYazi", &UIYonetimi::sayacYazi)
      .field("kazanmaPaneli", &UIYonetimi::kazanmaPaneli)
      .field("sonrakiBolumPaneli", &UIYonetimi::sonrakiBolumPaneli)
      .field("puanKatlamaPaneli", &UIYonetimi::puanKatlamaPaneli)
      .field("puanKatlamaSkala", &UIYonetimi::puanKatlamaSkala)
      .field("noThanksDugme", &UIYonetimi::noThanksDugme)
      .field("kazanmaTekrarDugme", &UIYonetimi::kazanmaTekrarDugme)
      .field("firlatmaPaneli", &UIYonetimi::firlatmaPaneli)
      .field("firlatmaSkala", &UIYonetimi::firlatmaSkala)
      .field("itemPaneli", &UIYonetimi::itemPaneli)
      .field("itemMenu", &UIYonetimi::itemMenu)
      .field("itemGrafik", &UIYonetimi::itemGrafik)
      .field("tutmaIpucu", &UIYonetimi::tutmaIpucu)
      .method<&UIYonetimi::EkranaDokunmayiAc>("EkranaDokunmayiAc")
      .method<&UIYonetimi::AcilisPaneliniKapat>("AcilisPaneliniKapat")
      .method<&UIYonetimi::AyarlarPaneliAcKapat>("AyarlarPaneliAcKapat")
      .method<&UIYonetimi::SesAcKapat>("SesAcKapat")
      .method<&UIYonetimi::TitresimAcKapat>("TitresimAcKapat")
      .method<&UIYonetimi::BicaklarPaneliAcKapat>("BicaklarPaneliAcKapat")
      .method<&UIYonetimi::SkinlerPaneliAcKapat>("SkinlerPaneliAcKapat")
      .method<&UIYonetimi::BonusPaneliAcDugmesiTiklandi>("BonusPaneliAcDugmesiTiklandi")
      .method<&UIYonetimi::BonusPaneliKapat>("BonusPaneliKapat")
      .method<&UIYonetimi::OnayVerildi>("OnayVerildi")
      .method<&UIYonetimi::Reddedildi>("Reddedildi")
      .method<&UIYonetimi::GizlilikPolitikasi>("GizlilikPolitikasi")
      .method<&UIYonetimi::Sozlesme>("Sozlesme")
      .method<&UIYonetimi::OyVer>("OyVer")
      .method<&UIYonetimi::SonrakiSahneyiYukle>("SonrakiSahneyiYukle")
      .method<&UIYonetimi::ReklamIzleDevamEt>("ReklamIzleDevamEt")
      .method<&UIYonetimi::KaybetmeYenidenOyna>("KaybetmeYenidenOyna")
      .method<&UIYonetimi::HayirDugmeGorun>("HayirDugmeGorun")
      .method<&UIYonetimi::PuanKatlamaReddedildi>("PuanKatlamaReddedildi")
      .method<&UIYonetimi::KazanmaPaneliYenidenOyna>("KazanmaPaneliYenidenOyna")
      .method<&UIYonetimi::SonrakiBolum>("SonrakiBolum")
      .method<&UIYonetimi::KazanmaPaneliniKapat>("KazanmaPaneliniKapat")
      .method<&UIYonetimi::VideoSonunaKadarIzlendi>("VideoSonunaKadarIzlendi")
      .method<&UIYonetimi::VideoIzlenmedi>("VideoIzlenmedi")
      .method<&UIYonetimi::ItemPaneliniAc>("ItemPaneliniAc")
      .method<&UIYonetimi::ItemKullan>("ItemKullan")
      .method<&UIYonetimi::ItemPaneliniKapat>("ItemPaneliniKapat")
      .method<&UIYonetimi::GostergelerBolumAtlaTiklandi>("GostergelerBolumAtlaTiklandi")
      .method<&UIYonetimi::FirlatmaPaneliniAc>("FirlatmaPaneliniAc");
}

void UIYonetimi::awake() {
  engine::World& w = world();
  ekranadokunma = w.findObjectOfType<EkranaDokunma>();
  sesyonetimi = SesYonetimi::bul(w);
  titresimyonetimi = TitresimYonetimi::bul(w);
  oyunYonetimi = ilkOrnek<OyunYonetimi>(w);
  bolumlerYonetimi = w.findObjectOfType<BolumlerYonetimi>();
  modelYonetimi = w.findObjectOfType<Modeller_Satin_Alma_Yonetimi>(true);
  gunlukBonusYonetimi = w.findObjectOfType<GunlukBonus>(true);
  MetinAnahtari::hepsiniYaz(w);

  const engine::Store* kayit = storeOf(w);
  // Consent is asked when it is required and no answer is stored. A refusal counts as an answer
  // too, because onayVer writes the same key for both. Without a store no answer can be found, so
  // the question comes up again.
  const bool sor = ReklamYonetimi::GizlilikGerekli() && !(kayit && kayit->hasKey(ReklamYonetimi::gizlilik_kaydi));
  goster(sabitPanel, !sor);
  goster(acilisPaneli, !sor);
  goster(gostergePaneli, !sor);
  goster(sozlesmePanel, sor);

  // What opens on demand starts closed, whatever state the scene was saved in.
  for (const Nesne* nesne :
       {&satinAlmaKamerasi, &ayarlarPaneli, &kaybetmePaneli, &kazanmaPaneli, &sonrakiBolumPaneli, &puanKatlamaPaneli,
        &bicaklarPaneli, &skinlerPaneli, &bonusPaneli, &firlatmaPaneli, &itemPaneli, &hayirDugme, &tutmaIpucu})
    goster(*nesne, false);
  if (tutorialYazi) tutorialYazi->setEnabled(false);

  // The marks stand for "off", hence the negation; without its manager a setting shows no mark.
  goster(sesKapaliGrafik, sesyonetimi && !sesyonetimi->sesAcik);
  goster(titresimKapaliGrafik, titresimyonetimi && !titresimyonetimi->titresimAcik);
}

// The first touch of an attempt that lands on no button starts play and puts the opening panel
// away; level 1's lesson stays until that finger lets go of the first knife.
void UIYonetimi::update() {
  const auto* input = world().service<engine::Input>();
  if (!input || input->touchCount() == 0) return;
  const engine::Touch& dokunma = input->touch(0);
  if (dokunma.phase == engine::TouchPhase::Began && acik(acilisPaneli) && ekranadokunma &&
      ekranadokunma->dokunulabilir) {
    const auto* arayuz = world().service<engine::ui::UiSystem>();
    // Without an interface system no button can be under the finger, so the touch counts as the
    // start of play.
    if (!arayuz || !arayuz->isOverInterface(dokunma.fingerId)) AcilisPaneliniKapat();
  } else if (dokunma.phase == engine::TouchPhase::Ended && acik(tutmaIpucu) && !acik(acilisPaneli)) {
    // While the opening panel is still up, lifting a finger leaves the hint in place.
    goster(tutmaIpucu, false);
  }
}

// ---------------------------------------------------------------------------------------------
// Touch gate, menu and links

void UIYonetimi::EkranaDokunmayiAc() {
  AcilisPaneliniKapat();
  if (ekranadokunma) ekranadokunma->dokunulabilir = true;
}

void UIYonetimi::EkranaDokunmayiKapat() {
  if (ekranadokunma) ekranadokunma->dokunulabilir = false;
}

void UIYonetimi::AcilisPaneliniKapat() { goster(acilisPaneli, false); }

void UIYonetimi::girisSesi() {
  if (sesyonetimi) sesyonetimi->MenuGirisSesCal(1.0f);
}

void UIYonetimi::cikisSesi() {
  if (sesyonetimi) sesyonetimi->MenuCikisSesCal(1.0f);
}

void UIYonetimi::AyarlarPaneliAcKapat() {
  const bool kapat = acik(ayarlarPaneli);
  // kapat is also the menu's new state: closing the settings (true) brings the opening panel back,
  // opening them (false) puts it away. It is read before either switch, so both follow one
  // decision.
  goster(acilisPaneli, kapat);
  goster(ayarlarPaneli, !kapat);
  if (kapat) {
    cikisSesi();
  } else {
    girisSesi();
  }
}

void UIYonetimi::SesAcKapat() {
  if (!sesyonetimi) return;
  sesyonetimi->SesAcikKapali();
  // The mark is drawn from the state after the toggle, so this has to follow SesAcikKapali.
  goster(sesKapaliGrafik, !sesyonetimi->sesAcik);
}

void UIYonetimi::TitresimAcKapat() {
  if (!titresimyonetimi) return;
  titresimyonetimi->TitresimAcikKapali();
  goster(titresimKapaliGrafik, !titresimyonetimi->titresimAcik);
}

void UIYonetimi::BicaklarPaneliAcKapat() { dukkanPaneli(bicaklarPaneli); }
void UIYonetimi::SkinlerPaneliAcKapat() { dukkanPaneli(skinlerPaneli); }

// Each shop button looks at its own panel only: opening one over the other is not prevented.
void UIYonetimi::dukkanPaneli(const Nesne& panel) {
  // kapat is what this press will do. With the panel closed it is false: the glow, menu,
  // indicators and play camera go off, while the panel and the shop camera go on. With the panel
  // open the same lines run with the values reversed, which keeps the two directions matched.
  const bool kapat = acik(panel);
  for (const Nesne* nesne : {&parlama, &acilisPaneli, &gostergePaneli, &oyunKamerasi}) goster(*nesne, kapat);
  if (modelYonetimi) modelYonetimi->BicakVeyaModelPaneliAcKapaIslemi(!kapat);
  goster(panel, !kapat);
  goster(satinAlmaKamerasi, !kapat);
  if (kapat) {
    cikisSesi();
  } else {
    girisSesi();
  }
}

void UIYonetimi::BonusPaneliAcDugmesiTiklandi() {
  // While the bonus is not ready the press does nothing at all, not even the sound.
  if (!gunlukBonusYonetimi || !gunlukBonusYonetimi->bonushazir) return;
  // The same call as on closing a shop panel, since the bonus is seen through the shop's camera.
  if (modelYonetimi) modelYonetimi->BicakVeyaModelPaneliAcKapaIslemi(false);
  for (const Nesne* nesne : {&acilisPaneli, &gostergePaneli, &oyunKamerasi}) goster(*nesne, false);
  goster(bonusPaneli, true);
  goster(satinAlmaKamerasi, true);
  gunlukBonusYonetimi->BonusPaneliAcildi();
  girisSesi();
}

void UIYonetimi::BonusPaneliKapat() {
  // Brings back the same three objects that opening the bonus hid; an object added to one list
  // belongs in the other as well.
  for (const Nesne* nesne : {&acilisPaneli, &gostergePaneli, &oyunKamerasi}) goster(*nesne, true);
  goster(bonusPaneli, false);
  goster(satinAlmaKamerasi, false);
  if (gunlukBonusYonetimi) gunlukBonusYonetimi->BonusPaneliKapatildi();
  cikisSesi();
}

void UIYonetimi::OnayVerildi() { onayVer(1); }
void UIYonetimi::Reddedildi() { onayVer(0); }

void UIYonetimi::onayVer(int izin) {
  if (auto* kayit = storeOf(world())) {
    // Two separate facts are stored: gizlilik_izin_durumu holds the answer, 1 or 0, and
    // gizlilik_kaydi marks that one was given. awake tests the second, so a refusal is not asked
    // about again.
    kayit->setInt(ReklamYonetimi::gizlilik_izin_durumu, izin);
    kayit->setString(ReklamYonetimi::gizlilik_kaydi, "evet");
  }
  for (const Nesne* nesne : {&sabitPanel, &acilisPaneli, &gostergePaneli}) goster(*nesne, true);
  goster(sozlesmePanel, false);
}

void UIYonetimi::GizlilikPolitikasi() { sayfaAc("pp.html"); }
void UIYonetimi::Sozlesme() { sayfaAc("tc.html"); }

void UIYonetimi::OyVer() {
  girisSesi();
  const auto ayarlar = linkSettingsOf(world());
  // The page needs both the link service and its settings; without either, the press only makes
  // its sound.
  if (auto* baglantilar = linksOf(world()); baglantilar && ayarlar) baglantilar->open(ayarlar->storePage());
}

void UIYonetimi::sayfaAc(std::string_view sayfa) {
  girisSesi();
  const auto ayarlar = linkSettingsOf(world());
  if (auto* baglantilar = linksOf(world()); baglantilar && ayarlar) baglantilar->open(ayarlar->page(sayfa));
}

// The scene is rebuilt in place of the current one at the next safe point between frames: nothing
// of the finished level lingers to be found by the new one, which starts the level the store holds.
void UIYonetimi::SonrakiSahneyiYukle() {
  // Several buttons and callbacks end here, and a second request before the swap would ask for
  // another load. Nothing in this class clears the flag: the rebuilt scene brings a new
  // controller, whose flag starts as false.
  if (sahneyuklemeislemi) return;
  auto* sahneler = world().service<engine::SceneManager>();
  if (!sahneler) return;
  // Set after the manager is found, so that a call without one does not block later calls.
  sahneyuklemeislemi = true;
  sahneler->load(sahneler->activeName());
}

// ---------------------------------------------------------------------------------------------
// Display operations

void UIYonetimi::PuanYazisiniGuncelle(int deger) { startRoutine(Animasyon(deger)); }

// Shows `deger` and pulses until the stored gold reads the same; a later call takes over.
engine::Routine UIYonetimi::Animasyon(int deger) {
  // Each call takes a new number, which retires the routine before it: if routine 3 is waiting, a
  // new call sets anim to 4, and routine 3 leaves its loop at the next test.
  const int no = ++animSayac;
  anim = no;
  while (anim == no) {
    // Without OyunYonetimi the target is deger itself, so the routine ends on the pass after the
    // one that writes it, 0.1 s later.
    const std::string kayitli = std::to_string(oyunYonetimi ? oyunYonetimi->AltinMiktariNedir() : deger);
    if (puanYazi && kayitli == puanYazi->text()) {
      if (puanGosterge) puanGosterge->setBool("Tuvesli", false);
      anim = 0;
      co_return;
    }
    if (puanGosterge) puanGosterge->setBool("Tuvesli", true);
    yaz(puanYazi, std::to_string(deger));
    // With no text object the comparison above can't succeed, and the loop would go on until
    // another call took over.
    if (!puanYazi) co_return;
    co_await engine::WaitSeconds{0.1f};
  }
}

void UIYonetimi::LevelPuanYazisiniGuncelle(int deger) {
  // Kept beyond the display: KazanmaPaneliniAc offers the multiplier only if this is not 0, and
  // the reward for the video is computed from it.
  kazanilan = deger;
  yaz(LevelPuanYazi, std::to_string(deger));
}

void UIYonetimi::SliderGuncelle(float deger) {
  // Kept here so that SliderDegeri can answer even without an indicator.
  slider = deger;
  if (levelGosterge) levelGosterge->Doldur(deger);
}

void UIYonetimi::CanBariAnimasyon() {
  if (levelGosterge) levelGosterge->CanBariAnimasyon();
}

void UIYonetimi::NormalLevelGostergeAktif(int bolumno) {
  if (levelGosterge) levelGosterge->NormalLevelGostergeAktif(bolumno);
  // The first level teaches the one control before anything else.
  goster(tutmaIpucu, bolumno == 1 && acik(acilisPaneli));
}

void UIYonetimi::SonrakiLevelBonus(int bolumno) {
  if (levelGosterge) levelGosterge->SonrakiLevelBonus(bolumno);
}

void UIYonetimi::SonrakiLevelBoss(int bolumno) {
  if (levelGosterge) levelGosterge->SonrakiLevelBoss(bolumno);
}

void UIYonetimi::BossLevel() {
  if (levelGosterge) levelGosterge->BossLevel();
}

void UIYonetimi::BonusLevel() {
  if (levelGosterge) levelGosterge->BonusLevel();
}

void UIYonetimi::AltinDogur(int adet) {
  if (!altinFabrikasi) return;
  if (auto* fabrika = altinFabrikasi->getComponent<AltinFabrikasi>()) fabrika->ParaDogur(adet);
}

void UIYonetimi::TaklaAtmayiGoster() {
  if (!tutorialYazi) return;
  tutorialYazi->setText(metin(world(), "takla"));
  tutorialYazi->setEnabled(true);
}

// Empties the lesson's text but leaves it enabled; TaklaGosterimiBitti switches it off.
void UIYonetimi::YavasHareket() { yaz(tutorialYazi, ""); }

void UIYonetimi::TaklaGosterimiBitti() {
  if (tutorialYazi) {
    tutorialYazi->setText("");
    tutorialYazi->setEnabled(false);
  }
  if (auto* kayit = storeOf(world())) kayit->setString("Takla", "Gösterildi");
}

void UIYonetimi::LogoyuGizle() { goster(logo, false); }

void UIYonetimi::TamEkranReklamDurumu() {
  if (videoreklamkabuledildi || !oyunYonetimi) return;
  // The count is raised before the comparison. With an allowance of 2, the first two exits pass,
  // the third shows the advert and the count starts again from 0. An exit after a watched video
  // returns above and is not counted.
  if (++oyunYonetimi->tamEkranSayac > oyunYonetimi->ReklamIzlemeyiRedHakkiNedir()) {
    ReklamYonetimi::ShowInterstitial();
    oyunYonetimi->tamEkranSayac = 0;
  }
}

// ---------------------------------------------------------------------------------------------
// The continue countdown: 5 s of ring and seconds, on the tamper-resistant clock, ending 1 s
// before its stored end.

void UIYonetimi::geriSayimBaslat() {
  const auto* saat = clockOf(world());
  if (!saat) return;
  zamanlayici = saat->nowLocal() + std::chrono::seconds{6};
  // The end is a local time of this clock, so it is written with this clock's own offset.
  if (auto* kayit = storeOf(world())) engine::writeTime(*kayit, "GeriSayım", zamanlayici, yerelBolge(*saat));
  zamanlayicibasladi = true;
  if (cember) cember->fillAmount = 1;
}

void UIYonetimi::fixedUpdate() {
  if (!zamanlayicibasladi) return;
  const auto* saat = clockOf(world());
  if (!saat) return;
  const engine::Ticks kalan = zamanlayici.ticks() - saat->nowLocal().ticks();
  // The cast cuts off the fraction: with 5.98 s left the text reads 5, and with 1.2 s left it
  // reads 1.
  const auto saniye = std::chrono::duration_cast<std::chrono::seconds>(kalan).count() % 60;
  yaz(sayacYazi, std::to_string(saniye));
  // Below 4 s of the initial 6, so the refusal appears about 2 s into the countdown. Later steps
  // repeat the call with the same value.
  if (kalan < std::chrono::seconds{4}) goster(hayirDugme, true);
  if (kalan > std::chrono::seconds{1}) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(kalan).count();
    // The hidden last second is taken off first, so the ring runs from full to empty over the
    // visible five: 6000 ms left gives 1, 3500 ms gives 0.5, and close to 1000 ms it nears 0.
    if (cember) cember->fillAmount = static_cast<float>(ms - 1000) / 5000.0f;
    return;
  }
  // Cleared so that later steps return at the top and the change to the replay section happens
  // once.
  zamanlayicibasladi = false;
  goster(kaybetmeReklamBolumu, false);
  goster(kaybetmeTekrarOynaBolumu, true);
  if (sesyonetimi) sesyonetimi->ZamanSesDur();
}

// ---------------------------------------------------------------------------------------------
// Result panels

void UIYonetimi::KaybetmePaneliniAc() {
  goster(hayirDugme, false);
  // Belongs to one result panel: left over from an earlier one, it would suppress the advert count
  // for this one.
  videoreklamkabuledildi = false;
  // Sends the video callbacks down their lose branch; KazanmaPaneliniAc sets the opposite.
  kazanmadurumu = false;
  goster(kaybetmePaneli, true);
  // The offer and its countdown start only with a video ready to show; otherwise the replay
  // section is there from the start.
  if (ReklamYonetimi::RewardedVideoHazir(world())) {
    if (sesyonetimi) sesyonetimi->ZamanSesCal(1.0f);
    goster(kaybetmeReklamBolumu, true);
    goster(kaybetmeTekrarOynaBolumu, false);
    tetikle(kaldiginYerdenDevamEt, "BuyuKucul");
    geriSayimBaslat();
  } else {
    goster(kaybetmeReklamBolumu, false);
    goster(kaybetmeTekrarOynaBolumu, true);
  }
}

void UIYonetimi::ReklamIzleDevamEt() {
  goster(hayirDugme, false);
  girisSesi();
  // The countdown stops before the video starts. Left running, it could end meanwhile and bring up
  // the replay section, which is VideoIzlenmedi's task if the video is not watched to the end.
  zamanlayicibasladi = false;
  goster(kaybetmeReklamBolumu, false);
  if (sesyonetimi) sesyonetimi->ZamanSesDur();
  // The object handed over is the one that hears the outcome, here through this class's own two
  // video callbacks.
  ReklamYonetimi::ShowRewardedVideo(gameObject());
}

void UIYonetimi::KaybetmeYenidenOyna() {
  girisSesi();
  TamEkranReklamDurumu();
  stopAllRoutines();
  // A stopped gold counter routine can't reach its own reset, so its number is cleared by hand.
  anim = 0;
  if (sesyonetimi) sesyonetimi->ZamanSesDur();
  goster(kaybetmePaneli, false);
  // Comes before YenidenOyna because NormalLevelGostergeAktif shows level 1's hint only while the
  // opening panel is open.
  tekrarAcilis();
  if (bolumlerYonetimi) bolumlerYonetimi->YenidenOyna(false);
}

// The replayed attempt opens on the opening panel, whose first touch off its buttons starts play
// and is that attempt's first knife as well.
void UIYonetimi::tekrarAcilis() {
  goster(acilisPaneli, true);
  if (ekranadokunma) ekranadokunma->dokunulabilir = true;
}

void UIYonetimi::KazanmaPaneliniAc(bool durum) {
  videoreklamkabuledildi = false;
  kazanmadurumu = true;
  goster(kazanmaTekrarDugme, durum);
  goster(kazanmaPaneli, true);
  // Multiplying needs a video to show and gold to multiply; with kazanilan at 0 any factor would
  // still give 0, so the way to the next level is shown directly.
  if (ReklamYonetimi::RewardedVideoHazir(world()) && kazanilan != 0) {
    goster(sonrakiBolumPaneli, false);
    goster(puanKatlamaPaneli, true);
    tetikle(puanKatlamaSkala, kGorun);
    goster(noThanksDugme, false);
    // The refusal is held back for 3 s, so at first the multiplier scale is the one choice of the
    // two.
    invoke("HayirDugmeGorun", 3);
  } else {
    goster(sonrakiBolumPaneli, true);
    goster(puanKatlamaPaneli, false);
  }
}

void UIYonetimi::HayirDugmeGorun() { goster(noThanksDugme, true); }

void UIYonetimi::PuanKatlaKabulEdildi(int _katoran) {
  // Kept in a field because the video's callback takes no arguments; VideoSonunaKadarIzlendi
  // multiplies by it.
  katoran = _katoran;
  ReklamYonetimi::ShowRewardedVideo(gameObject());
}

void UIYonetimi::PuanKatlamaReddedildi() {
  // Serves both as the answer to the refusal button and as the way on when the video was not
  // watched, so the player is not left on a spent offer.
  goster(sonrakiBolumPaneli, true);
  goster(puanKatlamaPaneli, false);
}

void UIYonetimi::KazanmaPaneliYenidenOyna() {
  girisSesi();
  TamEkranReklamDurumu();
  goster(kazanmaPaneli, false);
  tekrarAcilis();
  // Passes true after a win, where the replay from the lose panel passes false.
  if (bolumlerYonetimi) bolumlerYonetimi->YenidenOyna(true);
}

void UIYonetimi::SonrakiBolum() {
  girisSesi();
  TamEkranReklamDurumu();
  goster(kazanmaPaneli, false);
  itemKontrol();
}

void UIYonetimi::KazanmaPaneliniKapat() { goster(kazanmaPaneli, false); }

void UIYonetimi::itemKontrol() {
  if (modelYonetimi) {
    // An id of 0 means that nothing was unlocked. When a knife is found the method returns before
    // asking about a skin, so at most one item is presented for each finished level.
    if (const int bicak = modelYonetimi->BolumBitinceAcilanBicakKontrol(); bicak != 0) {
      item = kBicak;
      itemId = bicak;
      // The reload waits while the item panel is open: both of its answers, ItemKullan and
      // ItemPaneliniKapat, call SonrakiSahneyiYukle themselves.
      return ItemPaneliniAc();
    }
    if (const int model = modelYonetimi->BolumBitinceAcilanModelKontrol(); model != 0) {
      item = kModel;
      itemId = model;
      return ItemPaneliniAc();
    }
  }
  SonrakiSahneyiYukle();
}

void UIYonetimi::VideoSonunaKadarIzlendi() {
  if (bolumlerYonetimi) bolumlerYonetimi->IstegeBagliReklamIzledi();
  // Makes the next TamEkranReklamDurumu return at once, so no full-screen advert follows on
  // leaving this panel.
  videoreklamkabuledildi = true;
  if (kazanmadurumu) {
    // The scale moves on by itself; the coins carry the reward, 10 gold each.
    if (bolumlerYonetimi) {
      bolumlerYonetimi->SandikSesiCal(0);
      // Multiplies before dividing, because integer division drops the remainder: 25 gold at a
      // factor of 3 gives 75 / 10 = 7 coins, while 25 / 10 * 3 would give 6. With 120 gold and the
      // same factor it is 36 coins, worth 360 gold.
      bolumlerYonetimi->AltinDogur(kazanilan * katoran / 10);
    }
    return;
  }
  // The lost attempt goes on in the same scene, so the panel and both of its sections are put away
  // before the level controller resumes it.
  goster(kaybetmePaneli, false);
  goster(kaybetmeReklamBolumu, false);
  goster(kaybetmeTekrarOynaBolumu, false);
  if (bolumlerYonetimi) bolumlerYonetimi->KaldiginYerdenDevamEt();
}

void UIYonetimi::VideoIzlenmedi() {
  videoreklamkabuledildi = false;
  if (kazanmadurumu) {
    PuanKatlamaReddedildi();
    return;
  }
  // The continue offer is not repeated: replaying is what remains after an unfinished video.
  goster(kaybetmeReklamBolumu, false);
  goster(kaybetmeTekrarOynaBolumu, true);
}

void UIYonetimi::ItemPaneliniAc() {
  // The picture is set before the panel is shown. item tells which of the two lists itemId belongs
  // to, since knives and skins are numbered separately in the calls below.
  if (itemGrafik && modelYonetimi) {
    if (item == kBicak) {
      itemGrafik->picture = modelYonetimi->BolumBitinceAcilanBicakSprite(itemId);
    } else if (item == kModel) {
      itemGrafik->picture = modelYonetimi->BolumBitinceAcilanModelSprite(itemId);
    }
  }
  goster(itemPaneli, true);
  tetikle(itemMenu, kGorun);
}

void UIYonetimi::ItemKullan() {
  if (modelYonetimi) {
    if (item == kBicak) {
      // The choice is handed to the model manager before the reload that replaces this scene.
      modelYonetimi->BicakKullan(itemId);
    } else if (item == kModel) {
      modelYonetimi->SkinKullan(itemId);
    }
  }
  SonrakiSahneyiYukle();
}

// Declining leaves the current knife and skin as they are and still goes on to the next level.
void UIYonetimi::ItemPaneliniKapat() { SonrakiSahneyiYukle(); }

void UIYonetimi::GostergelerBolumAtlaTiklandi() {
  // Holds the attempt still while the video plays; GostergeSkipReklamIzlenmedi takes it back if
  // the video is not watched to the end.
  if (bolumlerYonetimi) bolumlerYonetimi->oyunBitti = true;
  girisSesi();
  // The offer's own object is passed, so SkipLevel hears the outcome. This class's callbacks would
  // take it for the answer to a result panel and continue the attempt or pay out coins.
  if (gostergeSkipLevel) ReklamYonetimi::ShowRewardedVideo(*gostergeSkipLevel);
}

void UIYonetimi::GostergeSkipReklamIzlendi() {
  if (bolumlerYonetimi) bolumlerYonetimi->IstegeBagliReklamIzledi();
  // The offer can also be taken on the lose panel, where the countdown's sound may still be
  // playing.
  if (sesyonetimi) sesyonetimi->ZamanSesDur();
  if (oyunYonetimi) oyunYonetimi->BolumTamamlandi(false);
  // Goes to the unlock check directly and not through SonrakiBolum, which would also run the
  // full-screen advert count.
  itemKontrol();
}

void UIYonetimi::GostergeSkipReklamIzlenmedi() {
  if (bolumlerYonetimi) bolumlerYonetimi->oyunBitti = false;
}

void UIYonetimi::FirlatmaPaneliniAc() {
  goster(firlatmaPaneli, true);
  tetikle(firlatmaSkala, kGorun);
}

}  // namespace game
