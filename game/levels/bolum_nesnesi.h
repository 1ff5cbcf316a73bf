#pragma once

#include <string>

#include "engine/core/component.h"
#include "game/levels/level_records.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// Ties a placeable object to its level record. The authoring tools copy the object into the record
// and add it to the shared level list; the game removes the component from placed objects.
class BolumNesnesi : public engine::Component {
 public:
  std::string ebeveyn;
  NesneVerileri data;

  // The object's name, parent name, world pose and relative scale into `data`.
  void NesneOzellikleriniDatayaAktar();
  // The reverse: name, this component's `ebeveyn`, world pose and relative scale from `data`.
  void NesneOzellikleriniNesneyeAktar();
  void ListeyeEkle();
  void ListeyedenCikar();

  // The shared list refers to `data`; it must not outlive this component.
  void onDestroy() override { ListeyedenCikar(); }

  static void kaydet(engine::TypeRegistry& types);
};

}  // namespace game
