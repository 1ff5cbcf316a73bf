/*
 * Switches the level indicator between its two layouts and drives its bars. The calls that take a
 * level number end in normalDuzen, while BossLevel and BonusLevel end in ozelDuzen; each helper
 * shows its own layout root and hides the other's, so the last call decides what is seen. Both
 * empty the bar they bring up, and Doldur then moves it. The small helpers above the class methods
 * skip a reference that is not set.
 */
#include "game/ui/level_gostege.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/reflection.h"

namespace game {
namespace {

void goster(const engine::Ref<engine::GameObject>& nesne, bool gorunur) {
  if (nesne) nesne->setActive(gorunur);
}

void goster(const engine::Ref<engine::ui::Image>& resim, bool gorunur) {
  if (resim) resim->gameObject().setActive(gorunur);
}

void doldur(const engine::Ref<engine::ui::Image>& resim, float deger) {
  if (resim) resim->fillAmount = deger;
}

void yaz(const engine::Ref<engine::ui::Text>& metin, std::string yazi) {
  if (metin) metin->setText(yazi);
}

}  // namespace

void LevelGostege::kaydet(engine::TypeRegistry& types) {
  types.add<LevelGostege>("LevelGostege")
      .field("normalLevelGosterge", &LevelGostege::normalLevelGosterge)
      .field("solYazi", &LevelGostege::solYazi)
      .field("sagYazi", &LevelGostege::sagYazi)
      .field("bonusGrafik", &LevelGostege::bonusGrafik)
      .field("bossGrafik", &LevelGostege::bossGrafik)
      .field("maviSlider", &LevelGostege::maviSlider)
      .field("bossBonusLevelGosterge", &LevelGostege::bossBonusLevelGosterge)
      .field("ustBonusGrafik", &LevelGostege::ustBonusGrafik)
      .field("ustBossGrafik", &LevelGostege::ustBossGrafik)
      .field("pembeSlider", &LevelGostege::pembeSlider)
      .field("yesilSlider", &LevelGostege::yesilSlider)
      .method<&LevelGostege::BossLevel>("BossLevel")
      .method<&LevelGostege::BonusLevel>("BonusLevel")
      .method<&LevelGostege::CanBariAnimasyon>("CanBariAnimasyon");
}

// For level 7 the left text is "7" and the right one "8"; with a bonus or boss level next, the
// right text is emptied and that level's icon shows instead.
void LevelGostege::normalDuzen(int bolumno, bool bonus, bool boss, bool sagdaSayi) {
  goster(normalLevelGosterge, true);
  goster(bossBonusLevelGosterge, false);
  goster(bonusGrafik, bonus);
  goster(bossGrafik, boss);
  yaz(solYazi, std::to_string(bolumno));
  // Writing an empty text, rather than leaving it alone, clears the number an earlier level put
  // there, which would otherwise stay beside the icon.
  yaz(sagYazi, sagdaSayi ? std::to_string(bolumno + 1) : std::string());
  doldur(maviSlider, 0);
}

void LevelGostege::NormalLevelGostergeAktif(int bolumno) { normalDuzen(bolumno, false, false, true); }
void LevelGostege::SonrakiLevelBonus(int bolumno) { normalDuzen(bolumno, true, false, false); }
void LevelGostege::SonrakiLevelBoss(int bolumno) { normalDuzen(bolumno, false, true, false); }

// One flag and its negation drive both pairs, so the boss bar and icon are never switched on
// together with the bonus ones.
void LevelGostege::ozelDuzen(bool boss) {
  goster(bossBonusLevelGosterge, true);
  goster(normalLevelGosterge, false);
  goster(pembeSlider, boss);
  goster(ustBossGrafik, boss);
  goster(yesilSlider, !boss);
  goster(ustBonusGrafik, !boss);
  doldur(boss ? pembeSlider : yesilSlider, 0);
}

void LevelGostege::BossLevel() { ozelDuzen(true); }
void LevelGostege::BonusLevel() { ozelDuzen(false); }

void LevelGostege::CanBariAnimasyon() {
  if (!bossBonusLevelGosterge) return;
  if (auto* animator = bossBonusLevelGosterge->getComponent<engine::anim::Animator>()) animator->setTrigger("sallan");
}

// The value goes to hidden bars too, so the caller need not know which layout is up; a bar brought
// up later is emptied by its layout first.
void LevelGostege::Doldur(float deger) {
  doldur(maviSlider, deger);
  doldur(pembeSlider, deger);
  doldur(yesilSlider, deger);
}

}  // namespace game
