#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/common/ses.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class BolumlerYonetimi;
class Oyuncu;
class SesYonetimi;

// The pit's throw scale: its animation sweeps a pointer over the multipliers until the player
// presses the throw button; the ball then bursts and flings the chef out of the pit, the harder the
// higher the multiplier.
class FirlatmaSkalasi : public engine::Component {
 public:
  engine::Ref<engine::GameObject> firlatDugme;
  engine::Ref<engine::ui::Text> puanYazi;
  int puan = 2;  // the multiplier under the pointer
  engine::Ref<Oyuncu> oyuncu;
  engine::Ref<BolumlerYonetimi> bolumYonetim;
  engine::Ref<SesYonetimi> sesYonetimi;
  // The pushes are scaled to this world's gravity and bodies, as the knife's push is: at full
  // strength the chef would rise 300 units.
  float itmeOlcegi = 0.15f;
  Klip topPatlamaSes{"top_patlama"};  // the ball's burst, on the buttons' source

  void onEnable() override;

  void CarpanGuncelle(int deger);
  void Firlat();
  void Firladi();
  void Kaybol();

  // The push for a multiplier: more to the right the higher it is, always the same lift.
  static glm::vec3 itme(int puan);

  static void kaydet(engine::TypeRegistry& types);

 private:
  // The pointer's animation names the multiplier it passes onto as its event's number.
  void isaretciGecti();
  void PaneliKapat();

  bool firlatildi_ = false;  // one throw a showing
};

}  // namespace game
