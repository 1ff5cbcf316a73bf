#pragma once

#include "engine/core/component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class Oyuncu;

// The physics layer of death zones: zombies do not touch it (see Zombi).
inline constexpr int kOlumKatmani = 11;

// A death zone. The chef dies on it unless his knife was driven into a death zone first; a mace
// zone kills him anyway.
class Olum : public engine::Component {
 public:
  bool gurz = false;

  void awake() override;
  void onCollisionEnter(const engine::Collision& c) override;

  // Whether touching a zone catches a chef in this state.
  static bool yakalarMi(bool bicakVar, bool bicakOlumAlaninaCarpti, bool gurzAlani);

  static void kaydet(engine::TypeRegistry& types);
};

}  // namespace game
