#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class BolumlerYonetimi;

// A coin: the knife takes it for gold and it bursts into a small collection effect.
class Para : public engine::Component {
 public:
  int puanDegeri = 1;

  void awake() override;
  void YokEt();

  static void kaydet(engine::TypeRegistry& types);

 private:
  engine::Ref<BolumlerYonetimi> bolumlerYonetimi;
};

}  // namespace game
