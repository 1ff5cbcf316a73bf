#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class OyunYonetimi;
class ZeminBlok;

// Floor blocks in course order. The level controller and the floor manager share one list.
using ZeminListesi = std::vector<engine::Ref<ZeminBlok>>;

// The floor manager: knows the course's blocks in order and the finish object.
class ZeminYonetimi : public engine::Component {
 public:
  std::shared_ptr<ZeminListesi> tumzeminler = std::make_shared<ZeminListesi>();
  engine::Ref<engine::GameObject> bitisnesnesi;  // the last object placed from the level file
  int yikilacakBlokAdet = 1;
  const int onundekikacbloktan = 5;
  float dogulacakZeminKalinligi = 0;

  void awake() override;

  static void kaydet(engine::TypeRegistry& types);

 private:
  engine::Ref<OyunYonetimi> oyunYonetimi;
};

}  // namespace game
