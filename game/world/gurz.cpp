#include "game/world/gurz.h"

#include "engine/audio/scene/audio_source_component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "game/world/ses_dongusu.h"

namespace game {

void Gurz::kaydet(engine::TypeRegistry& types) {
  types.add<Gurz>("Gurz").field("ses", &Gurz::ses).method<&Gurz::SesCal>("SesCal");
}

void Gurz::awake() { sesKaynak = gameObject().getComponent<engine::AudioSourceComponent>(); }

void Gurz::SesCal() {
  if (!ses.empty()) kaynaktaCal(sesKaynak.get(), ses, 1);
}

}  // namespace game
