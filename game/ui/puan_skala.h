#pragma once

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/services/video_alici.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class BolumlerYonetimi;

// The chest's gold scale: a pointer sweeps over gold values (an animation of the scale that calls
// PuanGuncelle with the value under it) until the player presses; a rewarded video watched to the
// end then opens the chest for that much gold.
class PuanSkala : public engine::Component, public VideoAlici {
 public:
  PuanSkala() : VideoAlici(Sira::PuanSkala) {}

  engine::Ref<engine::GameObject> sandik;             // carries the chest
  engine::Ref<engine::GameObject> fazladanPuanDugme;  // the button that asks for the video
  engine::Ref<engine::GameObject> noThanksDugme;
  engine::Ref<engine::GameObject> devamPanel;
  engine::Ref<engine::ui::Text> puanYazi;
  int puan = 0;                  // gold under the pointer
  bool puanvertiklandi = false;  // pressed during this showing
  int paraAdet = 0;              // coins for `puan`
  engine::Ref<BolumlerYonetimi> bolumlerYonetimi;

  void start() override;
  void onEnable() override;

  void PuanGuncelle(int deger);
  void PuanVer();
  void VideoSonunaKadarIzlendi() override;
  void VideoIzlenmedi() override;
  void Kaybol();
  void Bitti();

  static void kaydet(engine::TypeRegistry& types);

 private:
  // An animation event's PuanGuncelle: the value rides on the event.
  void puanOlayi();
  void animatorlerCalissin(bool calissin);
  engine::anim::Animator* kendiAnimatoru() const;
};

}  // namespace game
