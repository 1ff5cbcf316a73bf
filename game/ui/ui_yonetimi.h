#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The interface controller: panels, texts and indicators of the 2D interface. Every change it
// makes is written to the trace as `ui` {name, visible} or `text` {name, text}, named after the
// interface object it concerns.
class UIYonetimi : public engine::Component {
 public:
  engine::Ref<engine::GameObject> logo;          // title logo
  engine::Ref<engine::GameObject> acilisPaneli;  // opening panel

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

  // Shows or hides an interface object (which may be missing) and says so in the trace.
  void Goster(const engine::Ref<engine::GameObject>& nesne, std::string_view ad, bool gorunur);

  static void kaydet(engine::TypeRegistry& types);

 private:
  void gorunurluk(std::string_view ad, bool gorunur);
  void yazi(std::string_view ad, std::string_view metin);

  float slider = 0;
};

}  // namespace game
