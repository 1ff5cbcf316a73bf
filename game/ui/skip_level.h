#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/services/video_alici.h"

namespace engine {
class TypeRegistry;
namespace anim {
class Animator;
}
namespace ui {
class Button;
}
}  // namespace engine

namespace game {

class EkranaDokunma;
class UIYonetimi;

// The offer to skip a level by watching a rewarded video. It shows while a video is ready and the
// player can act: on the play screen while touches reach the chef, or on the lose panel while that
// is open. Its button asks the interface for the video; the outcome comes back here.
class SkipLevel : public engine::Component, public VideoAlici {
 public:
  SkipLevel() : VideoAlici(Sira::SkipLevel) {}

  engine::Ref<UIYonetimi> uiYonetimi;
  engine::Ref<EkranaDokunma> ekranadokunma;
  engine::Ref<engine::anim::Animator> animator;  // its own; the flag "Görün" shows it
  bool failPanelinde = false;                    // this offer sits on the lose panel

  void start() override;
  void update() override;

  void Gorun();
  void Kaybol();
  bool gorunuyor() const { return gorunuyor_; }

  void VideoSonunaKadarIzlendi() override;
  void VideoIzlenmedi() override;

  static void kaydet(engine::TypeRegistry& types);

 private:
  void goster(bool gorunur);

  engine::Ref<engine::ui::Button> dugme_;  // not to be pressed while hidden
  int gorunBayragi_ = -1;
  bool gorunuyor_ = false;
};

}  // namespace game
