#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/scene/template.h"

namespace engine {
class TypeRegistry;
namespace anim {
class Animator;
}
}  // namespace engine

namespace game {

class UIYonetimi;

// A pit: its ball swallows the chef and carries him up, then the throw panel opens.
class Cukur : public engine::Component {
 public:
  engine::Ref<engine::anim::Animator> nesne;  // the ball
  engine::TemplateRef duman;                  // smoke of the throw

  void awake() override;
  void HareketEt();
  void SkalaGoster();

  static void kaydet(engine::TypeRegistry& types);

 private:
  engine::Ref<UIYonetimi> uiYonetimi;
};

}  // namespace game
