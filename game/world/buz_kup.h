#pragma once

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/scene/template.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class BolumlerYonetimi;

// An ice block: a group of ice cubes (`kupler`, tagged "BuzKüp") with a frozen zombie inside.
// Cutting any cube wakes the zombie; a chef toppling onto the middle cube shatters the block.
class BuzKup : public engine::Component {
 public:
  bool gostergeli = false;
  engine::Ref<engine::GameObject> gosterge;
  int puanDegeri = 25;
  engine::Ref<engine::GameObject> kupler;
  std::vector<engine::TemplateRef> zombiler;
  engine::Ref<engine::GameObject> zombiDogmaNoktasi;
  engine::Ref<engine::GameObject> zombi;
  bool hasarli = false;
  int rastgelezombi = 0;

  void awake() override;

  void Patlat();
  void ZombiCanlansin();
  void ZombiKupuParcalasin();
  void GostergeGizle();

  static void kaydet(engine::TypeRegistry& types);

 private:
  void kupleriPatlat();
  void buzKirilmaSesi();
  void zombiyeSoyle(std::string_view islem);

  engine::Ref<BolumlerYonetimi> bolumlerYonetimi;
};

}  // namespace game
