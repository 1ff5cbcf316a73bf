#include "game/player/oyuncu.h"

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "game/common/game_services.h"

namespace game {

void Oyuncu::kaydet(engine::TypeRegistry& types) { types.add<Oyuncu>("Oyuncu"); }

void Oyuncu::DurumDegistir(OyuncuDurumlari yeni) {
  if (yeni == durum) return;
  if (auto* trace = traceOf(world())) trace->state(adi(durum), adi(yeni));
  durum = yeni;
}

void Oyuncu::OyuncuIlkAyarlar() {
  baslangicpoz = gameObject().position();
  basZ = baslangicpoz.z;
  DurumDegistir(OyuncuDurumlari::Dusuyor);
  ebeveyn = gameObject().parent();
}

void Oyuncu::OyuncuBaslangicAyarlarinaDonsun() {
  zaman = 0;
  gameObject().setParent(ebeveyn.get());
  gameObject().setPosition(baslangicpoz);
  gameObject().setRotation(glm::quat(1, 0, 0, 0));
  DurumDegistir(OyuncuDurumlari::Dusuyor);
  traceLog(world(), "Oyuncu: back to the start pose");
}

}  // namespace game
