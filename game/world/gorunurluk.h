#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class TypeRegistry;
namespace anim {
class Animator;
}
}  // namespace engine

namespace game {

// A trap animates only while a camera sees it.
class KameradaGorunmeKaybolma : public engine::Component {
 public:
  engine::Ref<engine::anim::Animator> animator;

  void awake() override;
  void onBecameVisible() override;
  void onBecameInvisible() override;

  static void kaydet(engine::TypeRegistry& types);
};

// Removes its object once no camera sees it any more.
class KameradanCikincaOl : public engine::Component {
 public:
  void onBecameInvisible() override;

  static void kaydet(engine::TypeRegistry& types);
};

}  // namespace game
