#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class OyunYonetimi;

// A reward coin's flight: it glides out to a first point, rests there a moment, glides to the gold
// counter, adds its 10 gold on arrival and goes. Each glide eases out of its start and into its end.
// A coin removed on its way (the scene reloads for the next level) still brings its gold.
class Kaydir : public engine::Component {
 public:
  static constexpr int kDeger = 10;  // gold a coin brings

  float sure = 0.3f;  // seconds of each glide and of the rest between them; drawn anew per flight
  engine::Ref<OyunYonetimi> oyunYonetimi;

  void awake() override;
  void onDestroy() override;

  // `ilkhedef` is a local position (the coin's parent's space), `sonrakihedef` a world position.
  void HedefeKaydir(glm::vec3 ilkhedef, glm::vec3 sonrakihedef);

  // The eased fraction of a glide at elapsed fraction `t`: 3u² − 2u³ with u = t held to 0..1.
  static float yumusat(float t);

  static void kaydet(engine::TypeRegistry& types);

 private:
  engine::Routine ucus(glm::vec3 ilkhedef, glm::vec3 sonrakihedef);
  void vardi();
  void altinVer();

  bool yolda_ = false;  // flying, its gold not yet in the store
};

}  // namespace game
