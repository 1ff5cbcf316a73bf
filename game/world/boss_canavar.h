#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class BolumlerYonetimi;

// The monster of a boss level. Its entrance show frames it until the show's time is up; then the
// camera goes back to the chef.
class BossCanavar : public engine::Component {
 public:
  float ilkBeklemeSuresi = 3;  // length of the show, seconds
  int canAdedi = 2;            // lives; the level controller sets them when it places the monster
  int kalanCanAdedi = 0;
  bool showbitti = false;

  void awake() override;

  void CanavarShowBasladi();
  void CanavarShowBitti();

  static void kaydet(engine::TypeRegistry& types);

 private:
  engine::Ref<BolumlerYonetimi> bolumlerYonetimi;
};

}  // namespace game
