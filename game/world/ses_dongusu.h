#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/common/ses.h"

namespace engine {
class AudioSourceComponent;
class Store;
class TypeRegistry;
}  // namespace engine

namespace game {

class SesYonetimi;

// A trap that never plays the same impact clip twice in a row. Its last clip is stored under the
// object's name, so traps of one name avoid each other's last clip too. Its animation calls SesCal,
// which plays the clip on the trap's own source through the sound manager.
class SesDongusu : public engine::Component {
 public:
  std::vector<Klip> sesler;
  engine::Ref<engine::AudioSourceComponent> sesKaynak;
  engine::Ref<SesYonetimi> sesYonetimi;
  int sesno = 0;

  void awake() override;
  void SesCal();

 private:
  engine::Store* store_ = nullptr;
};

class Giyotin : public SesDongusu {
 public:
  static void kaydet(engine::TypeRegistry& types);
};
class Dikenler : public SesDongusu {
 public:
  static void kaydet(engine::TypeRegistry& types);
};
class Asansor : public SesDongusu {
 public:
  static void kaydet(engine::TypeRegistry& types);
};
class PressMakinasi : public SesDongusu {
 public:
  static void kaydet(engine::TypeRegistry& types);
};

}  // namespace game
