#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class OyunYonetimi;
class SesYonetimi;
class TitresimYonetimi;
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

  // A flip landed on block `id`: break blocks among the next five (one, two from level 101).
  void BlokYik(int id);
  // The boss stomped: break one block among the five from `id` on.
  void CanavarBlokYik(int id);
  void Yik(ZeminBlok& blok);
  engine::Routine DusmeyeBasla(engine::Ref<engine::GameObject> parca, float gecikme);
  // Where the chef may stand again after block `gelenid`; sets dogulacakZeminKalinligi.
  glm::vec3 DogulacakPoz(int gelenid);
  // bas .. bitis - 1, each once, in random order.
  std::vector<int> RastgeleBenzersizSayilar(int bas, int bitis);

  static void kaydet(engine::TypeRegistry& types);

 private:
  void yik(std::vector<int> adaylar, int adet);
  engine::Ref<OyunYonetimi> oyunYonetimi;
  engine::Ref<SesYonetimi> sesYonetimi;
  engine::Ref<TitresimYonetimi> titresimYonetimi;
};

}  // namespace game
