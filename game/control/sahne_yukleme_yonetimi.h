#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "game/control/kararma.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The loader of the first scene: waits, darkens the screen, loads the game scene in the
// background with a filling bar, drops the loader scene and fades back in. Its object lives on
// with its overlay behind everything.
class SahneYuklemeYonetimi : public engine::Component {
 public:
  static inline engine::Ref<SahneYuklemeYonetimi> ornek;

  float beklemeSuresi = 2;
  engine::Ref<engine::ui::Canvas> karamaCanvas;
  engine::Ref<Kararma> kararacakGrafik;
  engine::Ref<engine::ui::Slider> yuklemeBari;
  std::string sahneAdi = "Oyun";

  void awake() override;
  void start() override;

  void OncekiSahneyiKaldirYeniSahneYukle(const std::string& sahne);
  engine::Routine LoadSceneAsync(std::string sahne);
  void YuklemeBariniGuncelle(float deger);

  static void kaydet(engine::TypeRegistry& types);

 private:
  engine::Routine Bekle();
  void barGorunsun(bool gorunsun);

  std::shared_ptr<const engine::SceneLoad> sahneyuklemeislemi;
};

}  // namespace game
