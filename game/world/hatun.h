#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/common/ses.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class BolumlerYonetimi;

// The woman figure of cubes: she screams once, at the first cut.
class Hatun : public engine::Component {
 public:
  std::vector<std::string> sesler;  // scream clips
  bool bagirdi = false;

  void awake() override;
  void Bagir();

  static void kaydet(engine::TypeRegistry& types);

 private:
  engine::Ref<BolumlerYonetimi> bolumlerYonetimi;
  std::vector<Klip> klipler_;  // the screams, resolved when she is created
};

}  // namespace game
