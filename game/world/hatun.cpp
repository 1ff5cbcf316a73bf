#include "game/world/hatun.h"

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "game/services/ses_yonetimi.h"

namespace game {

namespace {
constexpr float kCiglikSeviyesi = 0.5f;
}

void Hatun::kaydet(engine::TypeRegistry& types) {
  types.add<Hatun>("Hatun").field("sesler", &Hatun::sesler).method<&Hatun::Bagir>("Bagir");
}

void Hatun::awake() {
  bagirdi = false;
  sesYonetimi = SesYonetimi::bul(world());
}

void Hatun::Bagir() {
  if (bagirdi) return;
  bagirdi = true;
  if (sesler.empty() || !sesYonetimi) return;
  const Klip& ses = sesler[static_cast<size_t>(world().random().R(0, static_cast<int>(sesler.size())))];
  // Hers is no sound of a kind of its own: it takes the buttons' source.
  sesYonetimi->SesCal(sesYonetimi->dugmeSesKaynak.get(), ses, kCiglikSeviyesi);
}

}  // namespace game
