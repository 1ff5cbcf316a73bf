#include "game/control/kararma.h"

#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"

namespace game {

void Kararma::kaydet(engine::TypeRegistry& types) {
  types.add<Kararma>("Kararma")
      .field("minAlpha", &Kararma::minAlpha)
      .field("maxAlpha", &Kararma::maxAlpha)
      .field("kararmaHizi", &Kararma::kararmaHizi)
      .method<&Kararma::GrafigiYavasYavasGoster>("GrafigiYavasYavasGoster")
      .method<&Kararma::GrafigiYavasYavasGizle>("GrafigiYavasYavasGizle");
}

void Kararma::awake() {
  Grafik = gameObject().getComponent<engine::ui::Graphic>();
  if (Grafik) renkVer({Grafik->color.r, Grafik->color.g, Grafik->color.b, minAlpha});
}

// Until the overlay is half gone the player cannot make out what is behind it, so it keeps the
// touches: none acts on a level that is still hidden.
void Kararma::renkVer(glm::vec4 renk) {
  Grafik->color = renk;
  Grafik->raycastTarget = renk.a > (minAlpha + maxAlpha) / 2;
}

engine::Routine Kararma::GrafigiYavasYavasGoster() {
  if (!Grafik) co_return;
  calisiyor_ = true;
  glm::vec4 renk = Grafik->color;
  while (renk.a <= maxAlpha) {
    co_await engine::NextFrame{};
    if (!Grafik) break;
    renk.a += kararmaHizi * time().deltaTime;
    renkVer(renk);
  }
  renk.a = maxAlpha;
  if (Grafik) renkVer(renk);
  calisiyor_ = false;
}

engine::Routine Kararma::GrafigiYavasYavasGizle() {
  if (!Grafik) co_return;
  calisiyor_ = true;
  glm::vec4 renk = Grafik->color;
  while (renk.a > minAlpha) {
    co_await engine::NextFrame{};
    if (!Grafik) break;
    renk.a -= kararmaHizi * time().deltaTime;
    renkVer(renk);
  }
  renk.a = minAlpha;
  if (Grafik) renkVer(renk);
  calisiyor_ = false;
}

}  // namespace game
