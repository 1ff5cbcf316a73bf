#include "game/ui/gunluk_bonus.h"

#include <chrono>

#include <fmt/format.h>

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/time/local_zone.h"
#include "engine/time/stored_time.h"
#include "game/common/game_services.h"
#include "game/common/tek_ornek.h"
#include "game/control/bolumler_yonetimi.h"
#include "game/services/bildirim_yonetimi.h"
#include "game/services/reklam_yonetimi.h"
#include "game/ui/metinler.h"
#include "game/ui/puan_skala.h"
#include "game/ui/sandik.h"

namespace game {

namespace {

// The moment is kept as a time of the local clock, in universal ticks: compared against the
// tamper-resistant clock's universal now, and stored in the form a local time takes.
const engine::FixedLocalZone kEvrensel{std::chrono::seconds{0}};

constexpr int kSandikParasi = 30;  // coins of a claim: 300 gold

}  // namespace

void GunlukBonus::kaydet(engine::TypeRegistry& types) {
  types.add<GunlukBonus>("GunlukBonus")
      .field("gunlukBonusSuresi", &GunlukBonus::gunlukBonusSuresi)
      .field("claimDugme", &GunlukBonus::claimDugme)
      .field("gunlukBonusHediyeAnimator", &GunlukBonus::gunlukBonusHediyeAnimator)
      .field("sayacYazi", &GunlukBonus::sayacYazi)
      .field("paraPuanSkala", &GunlukBonus::paraPuanSkala)
      .field("noThanksDugme", &GunlukBonus::noThanksDugme)
      .field("devamPanel", &GunlukBonus::devamPanel)
      .field("prefs", &GunlukBonus::prefs)
      .method<&GunlukBonus::BonusPaneliAcildi>("BonusPaneliAcildi")
      .method<&GunlukBonus::BonusPaneliKapatildi>("BonusPaneliKapatildi")
      .method<&GunlukBonus::GunlukBonusKullanildi>("GunlukBonusKullanildi")
      .method<&GunlukBonus::ParaSkalasiAcilsin>("ParaSkalasiAcilsin")
      .method<&GunlukBonus::HayirDugmeGorun>("HayirDugmeGorun")
      .method<&GunlukBonus::DevamPaneliGorunsun>("DevamPaneliGorunsun");
}

engine::DateTime GunlukBonus::simdi() const {
  const auto* saat = clockOf(world());
  return saat ? saat->now() : engine::DateTime{};
}

engine::Ticks GunlukBonus::sure() const { return std::chrono::seconds{gunlukBonusSuresi}; }

Sandik* GunlukBonus::sandik() const {
  engine::GameObject* nesne = bolumlerYonetimi ? bolumlerYonetimi->sandik.get() : nullptr;
  return nesne ? nesne->getComponent<Sandik>() : nullptr;
}

void GunlukBonus::sandikGorunsun(bool gorunur) {
  if (engine::GameObject* nesne = bolumlerYonetimi ? bolumlerYonetimi->sandik.get() : nullptr)
    nesne->setActive(gorunur);
}

void GunlukBonus::awake() {
  bolumlerYonetimi = world().findObjectOfType<BolumlerYonetimi>();
  bildirimYonetimi = ilkOrnek<BildirimYonetimi>(world());
  zamanlayici = ReadTimestamp(prefs, simdi());
  sandikGorunsun(false);
}

void GunlukBonus::start() {
  hazirYazisi_ = metin(world(), "bonusHazir");
  if (gunlukBonusHediyeAnimator) hareketEt_ = gunlukBonusHediyeAnimator->parameterId("HareketEt");
}

std::string_view GunlukBonus::kalanYazisi(engine::Ticks kalan, char (&yer)[16]) {
  if (kalan <= engine::Ticks{0}) return {};
  // Each part on its own, as a span of time reads: whole days are not shown.
  const auto saat = std::chrono::duration_cast<std::chrono::hours>(kalan).count() % 24;
  const auto dakika = std::chrono::duration_cast<std::chrono::minutes>(kalan).count() % 60;
  const auto saniye = std::chrono::duration_cast<std::chrono::seconds>(kalan).count() % 60;
  const auto son = fmt::format_to_n(yer, sizeof yer, "{:02}:{:02}:{:02}", saat, dakika, saniye);
  return {yer, son.out};
}

void GunlukBonus::sayacYaz(std::string_view yazi) {
  if (sayacYazi) sayacYazi->setText(yazi);
}

void GunlukBonus::update() {
  char yer[16];
  const std::string_view kalan = kalanYazisi(zamanlayici - simdi(), yer);
  bonushazir = kalan.empty();
  if (bonushazir && !bildirimtetik) {
    bildirimtetik = true;
    if (bildirimYonetimi) bildirimYonetimi->GunlukBonusHaberVerenBildirimOlustur();
  }
  if (gunlukBonusHediyeAnimator && hareketEt_ >= 0) gunlukBonusHediyeAnimator->setBool(hareketEt_, bonushazir);
  sayacYaz(bonushazir ? std::string_view(hazirYazisi_) : kalan);
}

void GunlukBonus::onApplicationPause(bool paused) {
  if (paused) {
    WriteTimestamp(prefs, zamanlayici);
  } else {
    zamanlayici = ReadTimestamp(prefs, simdi() + sure());
  }
}

void GunlukBonus::onApplicationQuit() { WriteTimestamp(prefs, zamanlayici); }

void GunlukBonus::BonusPaneliAcildi() {
  sandikGorunsun(true);
  if (Sandik* s = sandik()) s->SandikIcindekilerParlasin(false);
  if (claimDugme) claimDugme->setActive(true);
  if (noThanksDugme) noThanksDugme->setActive(false);
  // Hidden, the gold scale is not just drawn small: a finger meant for the claim must not find it.
  if (paraPuanSkala) paraPuanSkala->gameObject().setActive(false);
}

void GunlukBonus::BonusPaneliKapatildi() { sandikGorunsun(false); }

void GunlukBonus::GunlukBonusKullanildi() {
  if (devamPanel) devamPanel->setActive(false);
  if (bolumlerYonetimi) bolumlerYonetimi->MenuGirisSesCal();
  zamanlayici = simdi() + sure();
  WriteTimestamp(prefs, zamanlayici);
  if (gunlukBonusHediyeAnimator && hareketEt_ >= 0) gunlukBonusHediyeAnimator->setBool(hareketEt_, false);
  if (claimDugme) claimDugme->setActive(false);
  if (bolumlerYonetimi) bolumlerYonetimi->SandikSesiCal(0);
  // With a video on offer the chest closes again and the gold scale offers more for watching it.
  const bool video = ReklamYonetimi::RewardedVideoHazir(world());
  if (Sandik* s = sandik()) s->SandikAcilsin(kSandikParasi, video);
  invoke(video ? "ParaSkalasiAcilsin" : "DevamPaneliGorunsun", 2);
}

void GunlukBonus::ParaSkalasiAcilsin() {
  if (paraPuanSkala) {
    paraPuanSkala->gameObject().setActive(true);
    paraPuanSkala->setTrigger("Görün");
  }
  invoke("HayirDugmeGorun", 3);
}

void GunlukBonus::HayirDugmeGorun() {
  // Once the player has taken the offer there is nothing left to refuse.
  const PuanSkala* skala =
      paraPuanSkala ? paraPuanSkala->gameObject().getComponentInChildren<PuanSkala>(true) : nullptr;
  if (skala && skala->puanvertiklandi) return;
  if (noThanksDugme) noThanksDugme->setActive(true);
}

void GunlukBonus::DevamPaneliGorunsun() {
  if (devamPanel) devamPanel->setActive(true);
}

engine::DateTime GunlukBonus::ReadTimestamp(std::string_view key, engine::DateTime defaultValue) const {
  const engine::Store* store = storeOf(world());
  if (!store) return defaultValue;
  // "0", a missing key or a text that is no such number: no time stored.
  return engine::readTime(*store, key, kEvrensel).value_or(defaultValue);
}

void GunlukBonus::WriteTimestamp(std::string_view key, engine::DateTime time) {
  engine::Store* store = storeOf(world());
  if (!store) return;
  // The same moment again (every pause and quit while nothing changed) leaves the store alone.
  const std::string yazi = engine::toStoredText(time.withKind(engine::DateTimeKind::Local), kEvrensel);
  if (store->getString(key) != yazi) store->setString(key, yazi);
}

}  // namespace game
