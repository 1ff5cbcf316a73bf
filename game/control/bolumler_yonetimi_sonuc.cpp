// The level controller's side of how an attempt ends: death, capture, the result panels, continue,
// finish and replay, and the gold won on the way.
#include <algorithm>
#include <climits>
#include <cmath>

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/world.h"
#include "engine/scene/resources.h"
#include "game/common/game_services.h"
#include "game/control/bolumler_yonetimi.h"
#include "game/control/kamera_takip.h"
#include "game/control/oyun_yonetimi.h"
#include "game/player/oyuncu.h"
#include "game/services/reklam_yonetimi.h"
#include "game/services/ses_yonetimi.h"
#include "game/ui/ui_yonetimi.h"
#include "game/world/boss_canavar.h"

namespace game {

namespace {

// Gold never wraps around, however much is added or taken.
int sinirli(long long deger) { return static_cast<int>(std::clamp<long long>(deger, INT_MIN, INT_MAX)); }

}  // namespace

void BolumlerYonetimi::OyuncuOldu(bool kadinMi) {
  // The first ending wins: OyuncuOldu, OyuncuYakalandi and BolumBitti all test and set oyunBitti,
  // so a fall just after the finish, for example, changes nothing.
  if (oyunBitti) return;
  oyunBitti = true;
  if (auto* trace = traceOf(world())) trace->death();
  CiglikAt(kadinMi);
  if (uiYonetimi) uiYonetimi->EkranaDokunmayiKapat();
  if (bolumturu != BolumTurleri::Bonus) {
    // The panel is scheduled by method name, one second on. BolumuYenidenOlustur cancels it by the
    // same name, so the two strings have to match.
    invoke("KaybetmePaneliniAc", 1);
    return;
  }
  // A bonus level ends in a fall, and that is a win.
  if (oyunYonetimi) oyunYonetimi->BolumTamamlandi(tekrar);
  invoke("KazanmaPaneliniAc", 1);
}

void BolumlerYonetimi::OyuncuYakalandi() {
  if (oyunBitti) return;
  oyunBitti = true;
  if (auto* trace = traceOf(world())) trace->capture();
  if (sesYonetimi) sesYonetimi->YakalanmaSesCal(1);
  if (uiYonetimi) uiYonetimi->EkranaDokunmayiKapat();
  if (oyuncu) KanDogur(oyuncu->gameObject().position(), oyuncu->gameObject().rotation());
  // Unlike OyuncuOldu there is no exception for bonus levels: being caught always leads to the
  // losing panel.
  invoke("KaybetmePaneliniAc", 1);
}

void BolumlerYonetimi::KaybetmePaneliniAc() {
  if (reklamYonetimi) reklamYonetimi->HideBanner();
  // The camera stays where it is behind the panel until KaldiginYerdenDevamEt or the camera's
  // Sifirla turns following back on.
  if (kamera) kamera->takip = false;
  if (uiYonetimi) uiYonetimi->KaybetmePaneliniAc();
}

void BolumlerYonetimi::KaldiginYerdenDevamEt() {
  if (oyuncu) {
    // The chef is put back first, because the camera then jumps to wherever the chef now stands.
    oyuncu->KaldiginYerdenDevamEt();
    if (kamera) kamera->Sifirla(oyuncu->gameObject().position());
  }
  // The camera's Sifirla has already done this when there is a chef; this line covers a scene
  // without one.
  if (kamera) kamera->takip = true;
  // Until this is cleared, fixedUpdate measures no progress and no new ending is accepted.
  oyunBitti = false;
  if (uiYonetimi) uiYonetimi->EkranaDokunmayiAc();
}

void BolumlerYonetimi::BolumBitti(glm::vec3 poz) {
  if (oyunBitti) return;
  oyunBitti = true;
  if (auto* trace = traceOf(world())) trace->finish();
  traceLog(world(), fmt::format("BolumlerYonetimi: level {} finished at x {:.1f}", bolumNo, poz.x));
  if (konfetiPrefab) {
    if (auto* kaynaklar = resourcesOf(world())) {
      // The burst's forward axis points straight up.
      const glm::quat yukari = glm::rotation(glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
      // Placed under eklenecekler like the other level effects, rather than left without a parent.
      kaynaklar->instantiate(world(), *konfetiPrefab.target, eklenecekler.get(), poz, yukari);
    }
  }
  // With tekrar true the call leaves the stored level number alone, so winning a replayed level
  // does not advance it a second time.
  if (oyunYonetimi) oyunYonetimi->BolumTamamlandi(tekrar);
  if (sesYonetimi) sesYonetimi->BolumBittiSesCal(0.6f);
  if (uiYonetimi) uiYonetimi->EkranaDokunmayiKapat();
  invoke("KazanmaPaneliniAc", 1);
}

void BolumlerYonetimi::KazanmaPaneliniAc() {
  if (oyuncu) {
    const auto yukseklik = oyuncu->YerdenYukseklik();
    // The height is rounded to two decimals, and adding 0.0f turns a negative zero into a plain
    // one: -0.001 becomes -0.1, rounds to -0, and is logged as 0.00 rather than -0.00.
    traceLog(world(), yukseklik ? fmt::format("BolumlerYonetimi: the win panel opens, the chef {:.2f} above the ground",
                                              std::round(*yukseklik * 100) / 100 + 0.0f)
                                : std::string("BolumlerYonetimi: the win panel opens, the chef over no ground"));
  }
  if (reklamYonetimi) reklamYonetimi->HideBanner();
  if (kamera) kamera->takip = false;
  // The panel receives false for a bonus level and true for the other kinds.
  if (uiYonetimi) uiYonetimi->KazanmaPaneliniAc(bolumturu != BolumTurleri::Bonus);
}

void BolumlerYonetimi::YenidenOyna(bool kaybetmekazanmadurumu) { BolumuYenidenOlustur(kaybetmekazanmadurumu); }

void BolumlerYonetimi::BolumuYenidenOlustur(bool kaybetmekazanmadurumu) {
  // A panel still waiting from the last attempt would otherwise open over the new one.
  cancelInvoke("KaybetmePaneliniAc");
  cancelInvoke("KazanmaPaneliniAc");
  if (oyuncu) oyuncu->OyuncuBaslangicAyarlarinaDonsun();
  // Read at the next win: true means that the level number must not advance.
  tekrar = kaybetmekazanmadurumu;
  Sifirla();
  try {
    NesneleriOlustur();
  } catch (const std::exception& e) {
    // A failure while building the level stops the controller with the error's text instead of
    // escaping to the caller, and the boss step below is skipped.
    durdur(e.what());
    return;
  }
  // On a replay the boss's opening show is reported as finished straight away.
  if (bolumturu == BolumTurleri::Boss && canavar) canavar->ShowBitti();
}

void BolumlerYonetimi::AltinEkle(int deger) {
  // The store may hold gold this scene did not count (reward coins land there directly).
  if (oyunYonetimi) toplamAltin = oyunYonetimi->AltinMiktariNedir();
  // The sum is made in long long so that it cannot overflow before it is limited: 2147483647 plus
  // 1 stays 2147483647.
  toplamAltin = sinirli(static_cast<long long>(toplamAltin) + deger);
  // Counts only what was won here, apart from the balance; AltinAzalt leaves it alone, so spending
  // does not lower the level's score text.
  kazanilanAltin = sinirli(static_cast<long long>(kazanilanAltin) + deger);
  if (oyunYonetimi) oyunYonetimi->AltinKaydet(toplamAltin);
  if (uiYonetimi) {
    uiYonetimi->LevelPuanYazisiniGuncelle(kazanilanAltin);
    uiYonetimi->PuanYazisiniGuncelle(toplamAltin);
  }
}

void BolumlerYonetimi::AltinAzalt(int deger) {
  // Read again for the same reason as in AltinEkle: subtracting from an old count would lose gold
  // that was stored elsewhere.
  if (oyunYonetimi) toplamAltin = oyunYonetimi->AltinMiktariNedir();
  toplamAltin = sinirli(static_cast<long long>(toplamAltin) - deger);
  if (oyunYonetimi) oyunYonetimi->AltinKaydet(toplamAltin);
  if (uiYonetimi) uiYonetimi->PuanYazisiniGuncelle(toplamAltin);
}

void BolumlerYonetimi::TaklayiAtmayiGoster() {
  // The flag changes whether or not there is a UI, and stays set until TaklaGosterimiBitti clears
  // it.
  taklagosterimibasladi = true;
  if (uiYonetimi) uiYonetimi->TaklaAtmayiGoster();
}

void BolumlerYonetimi::YavasHareket() {
  if (uiYonetimi) uiYonetimi->YavasHareket();
}

void BolumlerYonetimi::TaklaGosterimiBitti() {
  taklagosterimibasladi = false;
  if (uiYonetimi) uiYonetimi->TaklaGosterimiBitti();
}

void BolumlerYonetimi::IstegeBagliReklamIzledi() {
  // Adds one to the stored count of optional adverts watched; nothing is rewarded here.
  if (oyunYonetimi) oyunYonetimi->IstegeBagliReklamIzledi();
}

}  // namespace game
