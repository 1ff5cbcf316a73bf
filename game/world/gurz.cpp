/*
 * Plays the clip ses on the object's own audio source through the sound manager: awake looks both
 * up, and SesCal, registered by name, does nothing when no manager was found.
 */
#include "game/world/gurz.h"

#include "engine/audio/scene/audio_source_component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "game/services/ses_yonetimi.h"

namespace game {

void Gurz::kaydet(engine::TypeRegistry& types) {
  types.add<Gurz>("Gurz").field("ses", &Gurz::ses).method<&Gurz::SesCal>("SesCal");
}

void Gurz::awake() {
  sesKaynak = gameObject().getComponent<engine::AudioSourceComponent>();
  sesYonetimi = SesYonetimi::bul(world());
}

void Gurz::SesCal() {
  if (sesYonetimi) sesYonetimi->SesCal(sesKaynak.get(), ses, 1);
}

}  // namespace game
