#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The indicator at the top of the play screen. On a normal level: this level's number, a blue
// progress bar, and the next level's number, or its icon when the next level is a bonus or boss
// level. On a bonus or boss level: that level's icon over a green (bonus) or pink (boss) bar.
class LevelGostege : public engine::Component {
 public:
  engine::Ref<engine::GameObject> normalLevelGosterge;
  engine::Ref<engine::ui::Text> solYazi;
  engine::Ref<engine::ui::Text> sagYazi;
  engine::Ref<engine::GameObject> bonusGrafik;
  engine::Ref<engine::GameObject> bossGrafik;
  engine::Ref<engine::ui::Image> maviSlider;
  engine::Ref<engine::GameObject> bossBonusLevelGosterge;  // shaken by its animator's "sallan"
  engine::Ref<engine::GameObject> ustBonusGrafik;
  engine::Ref<engine::GameObject> ustBossGrafik;
  engine::Ref<engine::ui::Image> pembeSlider;
  engine::Ref<engine::ui::Image> yesilSlider;

  void NormalLevelGostergeAktif(int bolumno);
  void SonrakiLevelBonus(int bolumno);
  void SonrakiLevelBoss(int bolumno);
  void BossLevel();
  void BonusLevel();
  void CanBariAnimasyon();
  // All three bars at the same fill, 0 to 1.
  void Doldur(float deger);

  static void kaydet(engine::TypeRegistry& types);

 private:
  void normalDuzen(int bolumno, bool bonus, bool boss, bool sagdaSayi);
  void ozelDuzen(bool boss);
};

}  // namespace game
