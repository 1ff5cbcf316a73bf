#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/common/ses.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class SesYonetimi;

// The woman figure of cubes: she screams once, at the first cut.
class Hatun : public engine::Component {
 public:
  std::vector<Klip> sesler;  // screams
  bool bagirdi = false;
  engine::Ref<SesYonetimi> sesYonetimi;

  void awake() override;
  void Bagir();

  static void kaydet(engine::TypeRegistry& types);
};

}  // namespace game
