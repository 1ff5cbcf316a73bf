#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/common/ses.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class BolumlerYonetimi;
class SesYonetimi;

// The pit's throw scale: a pointer runs over the multipliers 2, 3 and 4 until the player presses
// the throw button; the ball then bursts and flings the chef out of the pit, the harder the
// higher the multiplier.
class FirlatmaSkalasi : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> puanYazi;
  int puan = 2;
  float adimSuresi = 0.25f;  // seconds the pointer rests on each multiplier (real time)
  // The pushes are scaled to this world's gravity and bodies, as the knife's push is: at full
  // strength the chef would rise 300 units.
  float itmeOlcegi = 0.15f;
  Klip topPatlamaSes{"top_patlama"};  // the ball's burst, on the buttons' source
  engine::Ref<BolumlerYonetimi> bolumYonetim;
  engine::Ref<SesYonetimi> sesYonetimi;

  void onEnable() override;
  void update() override;

  void CarpanGuncelle(int deger);
  void Firlat();
  void Firladi();
  void Kaybol();

  // The push for a multiplier: more to the right the higher it is, always the same lift.
  static glm::vec3 itme(int puan);

  static void kaydet(engine::TypeRegistry& types);

 private:
  bool dondu_ = false;  // the pointer has stopped
  double basladi_ = 0;
};

}  // namespace game
