#pragma once

#include <string_view>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The chef's states.
enum class OyuncuDurumlari { Zeminde = 0, Bicakta = 1, SagaYatiyor = 2, TaklaAtiyor = 3, Dusuyor = 4 };

constexpr std::string_view adi(OyuncuDurumlari durum) {
  switch (durum) {
    case OyuncuDurumlari::Zeminde: return "Zeminde";
    case OyuncuDurumlari::Bicakta: return "Bıçakta";
    case OyuncuDurumlari::SagaYatiyor: return "SagaYatıyor";
    case OyuncuDurumlari::TaklaAtiyor: return "TaklaAtıyor";
    case OyuncuDurumlari::Dusuyor: break;
  }
  return "Düşüyor";
}

// The chef, the one thing the player steers.
class Oyuncu : public engine::Component {
 public:
  OyuncuDurumlari durum = OyuncuDurumlari::Zeminde;
  glm::vec3 baslangicpoz{0};  // start position; progress is measured from its X
  float basZ = 0;             // the Z of the course
  float zaman = 0;            // start of the below-platform timer; 0 when not running
  engine::Ref<engine::GameObject> ebeveyn;  // the parent he was set up under

  // A chef placed by the scene itself sets himself up when created.
  void awake() override { OyuncuIlkAyarlar(); }

  void OyuncuIlkAyarlar();
  // Back to the start pose and falling, under his first parent.
  void OyuncuBaslangicAyarlarinaDonsun();
  void DurumDegistir(OyuncuDurumlari yeni);

  static void kaydet(engine::TypeRegistry& types);
};

}  // namespace game
