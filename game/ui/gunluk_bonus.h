#pragma once

#include <string>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/time/date_time.h"
#include "engine/ui/text.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class BildirimYonetimi;
class BolumlerYonetimi;
class Sandik;

// The daily bonus: a chest of gold that can be claimed once every `gunlukBonusSuresi` seconds. It
// keeps the moment the next one is ready on the tamper-resistant clock, counts down to it on the
// bonus button, runs the claim on the bonus panel and stores the moment under "ZamanSayacı" so that
// it outlives the run.
class GunlukBonus : public engine::Component {
 public:
  int gunlukBonusSuresi = 86400;                                  // seconds from a claim to the next bonus
  engine::Ref<engine::GameObject> claimDugme;                     // the panel's claim button
  engine::Ref<engine::anim::Animator> gunlukBonusHediyeAnimator;  // the gift on the bonus button
  engine::Ref<engine::ui::Text> sayacYazi;                        // the countdown on the bonus button
  engine::Ref<engine::anim::Animator> paraPuanSkala;              // the chest's gold scale
  engine::Ref<engine::GameObject> noThanksDugme;                  // the gold scale's refuse button
  engine::Ref<engine::GameObject> devamPanel;                     // the panel's way out
  engine::Ref<BildirimYonetimi> bildirimYonetimi;
  engine::Ref<BolumlerYonetimi> bolumlerYonetimi;
  engine::DateTime zamanlayici;  // when the next bonus is ready
  std::string prefs = "ZamanSayacı";
  bool bonushazir = false;     // the chest can be claimed now; the bonus button reads it
  bool bildirimtetik = false;  // this object has sent the ready notification

  void awake() override;
  void start() override;
  void update() override;
  void onApplicationPause(bool paused) override;
  void onApplicationQuit() override;

  void BonusPaneliAcildi();
  void BonusPaneliKapatildi();
  void GunlukBonusKullanildi();
  void ParaSkalasiAcilsin();
  void HayirDugmeGorun();
  void DevamPaneliGorunsun();

  // A time kept under `key`; `defaultValue` when none is.
  engine::DateTime ReadTimestamp(std::string_view key, engine::DateTime defaultValue) const;
  void WriteTimestamp(std::string_view key, engine::DateTime time);

  // The countdown as the button shows it: hours, minutes and seconds of what is left, whole days
  // dropped; empty once nothing is left.
  static std::string_view kalanYazisi(engine::Ticks kalan, char (&yer)[16]);

  static void kaydet(engine::TypeRegistry& types);

 private:
  engine::DateTime simdi() const;
  engine::Ticks sure() const;
  Sandik* sandik() const;
  void sandikGorunsun(bool gorunur);
  void sayacYaz(std::string_view yazi);

  std::string hazirYazisi_ = "READY";
  int hareketEt_ = -1;  // the gift's flag, by id
};

}  // namespace game
