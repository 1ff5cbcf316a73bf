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
  if (Grafik) Grafik->color.a = minAlpha;
}

engine::Routine Kararma::GrafigiYavasYavasGoster() {
  if (!Grafik) co_return;
  calisiyor_ = true;
  glm::vec4 renk = Grafik->color;
  while (renk.a <= maxAlpha) {
    co_await engine::NextFrame{};
    if (!Grafik) break;
    renk.a += kararmaHizi * time().deltaTime;
    Grafik->color = renk;
  }
  renk.a = maxAlpha;
  if (Grafik) Grafik->color = renk;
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
    Grafik->color = renk;
  }
  renk.a = minAlpha;
  if (Grafik) Grafik->color = renk;
  calisiyor_ = false;
}

}  // namespace game
