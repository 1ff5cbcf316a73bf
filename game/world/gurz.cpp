#include "game/world/gurz.h"

#include "engine/audio/scene/audio_source_component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "game/world/ses_dongusu.h"

namespace game {

void Gurz::kaydet(engine::TypeRegistry& types) {
  types.add<Gurz>("Gurz").field("ses", &Gurz::ses).method<&Gurz::SesCal>("SesCal");
}

void Gurz::awake() {
  sesKaynak = gameObject().getComponent<engine::AudioSourceComponent>();
  if (sesKaynak && !ses.empty()) klip_ = sesKaynak->findClip(ses);
}

void Gurz::SesCal() {
  if (klip_) kaynaktaCal(sesKaynak.get(), klip_, 1);
}

}  // namespace game
