/*
 * Plays a pit's movement and opens the throw panel shortly after. HareketEt fires the trigger and
 * schedules SkalaGoster by name 0.3 seconds later; the panel opens even if no animator is set.
 */
#include "game/world/cukur.h"

#include "engine/anim/animator.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "game/common/game_services.h"
#include "game/ui/ui_yonetimi.h"

namespace game {

void Cukur::kaydet(engine::TypeRegistry& types) {
  types.add<Cukur>("Cukur")
      .field("nesne", &Cukur::nesne)
      .field("duman", &Cukur::duman)
      .method<&Cukur::HareketEt>("HareketEt")
      .method<&Cukur::SkalaGoster>("SkalaGoster");
}

void Cukur::awake() { uiYonetimi = world().findObjectOfType<UIYonetimi>(); }

void Cukur::HareketEt() {
  if (nesne) nesne->setTrigger("Hareket");
  invoke("SkalaGoster", 0.3f);
}

void Cukur::SkalaGoster() {
  if (uiYonetimi) uiYonetimi->FirlatmaPaneliniAc();
}

}  // namespace game
