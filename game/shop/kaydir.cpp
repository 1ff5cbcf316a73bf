#include "game/shop/kaydir.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "game/common/tek_ornek.h"
#include "game/control/oyun_yonetimi.h"

namespace game {

void Kaydir::kaydet(engine::TypeRegistry& types) { types.add<Kaydir>("Kaydir").field("sure", &Kaydir::sure); }

float Kaydir::yumusat(float t) {
  const float u = std::clamp(t, 0.0f, 1.0f);
  return u * u * (3 - 2 * u);
}

// The coin is made and sent on its way in one go, before it starts: the store is found now.
void Kaydir::awake() { oyunYonetimi = ilkOrnek<OyunYonetimi>(world()); }

void Kaydir::HedefeKaydir(glm::vec3 ilkhedef, glm::vec3 sonrakihedef) {
  sure = world().random().U(0.2f, 0.4f);
  yolda_ = true;
  startRoutine(ucus(ilkhedef, sonrakihedef));
}

engine::Routine Kaydir::ucus(glm::vec3 ilkhedef, glm::vec3 sonrakihedef) {
  engine::GameObject& o = gameObject();
  // Each glide takes one step a frame, the first at once, and ends with the step that reaches its
  // end.
  const glm::vec3 cikis = o.localPosition();
  for (float t = 0;;) {
    t += time().deltaTime / sure;
    o.setLocalPosition(cikis + (ilkhedef - cikis) * yumusat(t));
    if (t >= 1) break;
    co_await engine::NextFrame{};
  }
  co_await engine::WaitSeconds{sure};
  const glm::vec3 donus = o.position();
  for (float t = 0;;) {
    t += time().deltaTime / sure;
    o.setPosition(donus + (sonrakihedef - donus) * yumusat(t));
    if (t >= 1) break;
    co_await engine::NextFrame{};
  }
  vardi();
}

void Kaydir::vardi() {
  altinVer();
  world().destroy(gameObject());
}

// Gold reaches the player only as coins: one that goes before it arrives must not take its gold
// with it.
void Kaydir::onDestroy() { altinVer(); }

void Kaydir::altinVer() {
  if (!yolda_) return;
  yolda_ = false;
  if (!oyunYonetimi) oyunYonetimi = ilkOrnek<OyunYonetimi>(world());
  if (oyunYonetimi) oyunYonetimi->PuanEkle(kDeger);  // also brings the gold counter up to date
}

}  // namespace game
