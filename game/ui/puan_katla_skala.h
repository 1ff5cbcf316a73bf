#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace engine {
class TypeRegistry;
namespace anim {
class Animator;
}
}  // namespace engine

namespace game {

class BolumlerYonetimi;
class OyunYonetimi;
class SesYonetimi;
class UIYonetimi;

// The win panel's multiplier scale: a pointer sweeps over the multipliers and the player stops it
// with the claim button, which asks for a rewarded video that multiplies the level's gold by the
// multiplier under the pointer. One press a showing; the scale then fades and the continue panel
// follows.
class PuanKatlaSkala : public engine::Component {
 public:
  engine::Ref<engine::GameObject> fazladanPuanDugme;  // the claim button, with its own animation
  engine::Ref<engine::GameObject> noThanksDugme;
  engine::Ref<engine::GameObject> devamPanel;  // shown once the scale has gone
  engine::Ref<engine::ui::Text> puanYazi;
  int puan = 2;                  // the multiplier under the pointer
  bool puanvertiklandi = false;  // pressed during this showing
  engine::Ref<OyunYonetimi> oyunYonetimi;
  engine::Ref<BolumlerYonetimi> bolumlerYonetimi;
  engine::Ref<SesYonetimi> sesyonetimi;
  engine::Ref<UIYonetimi> uiYonetim;

  void start() override;
  void onEnable() override;

  void PuanGuncelle(int deger);
  void PuanVer();
  void Kaybol();
  void KaybolmaSonrasiHizliAcilis();
  void Bitti();

  static void kaydet(engine::TypeRegistry& types);

 private:
  // The pointer's animation names the multiplier it passes onto as its event's number.
  void isaretciGecti();
  void animasyonlar(bool acik);
  void ebeveyneKaybol();
};

}  // namespace game
