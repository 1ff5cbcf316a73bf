#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class AudioSourceComponent;
class Random;
class Store;
class TypeRegistry;
}  // namespace engine

namespace game {

// A trap that never plays the same impact clip twice in a row. Its last clip is stored under the
// object's name, so traps of one name avoid each other's last clip too. Its animation calls SesCal.
class SesDongusu : public engine::Component {
 public:
  std::vector<std::string> sesler;  // clip names
  engine::Ref<engine::AudioSourceComponent> sesKaynak;
  int sesno = 0;

  void awake() override;
  void SesCal();

  // A clip index other than `son`. With one clip there is nothing to alternate: it is clip 0
  // every time rather than a draw that could never end; with none it is -1.
  static int sesSec(engine::Random& random, int adet, int son);

 private:
  std::vector<engine::ClipHandle> klipler_;  // `sesler`, resolved when the trap is created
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

// Plays a clip on an object's own sound source, if it has one.
void kaynaktaCal(engine::AudioSourceComponent* kaynak, const engine::ClipHandle& klip, float ses);

}  // namespace game
