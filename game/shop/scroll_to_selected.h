#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {
class TypeRegistry;
}
namespace engine::ui {
class ScrollView;
class UiRect;
}  // namespace engine::ui

namespace game {

// Scrolls the list of the scroll view beside it so that a chosen item is in view, without
// scrolling the content past its ends.
class ScrollToSelected : public engine::Component {
 public:
  engine::Ref<engine::GameObject> secilen;
  engine::Ref<engine::ui::UiRect> hedef;

  void awake() override;

  void AcilanaGit(engine::GameObject& acilan);

  static void kaydet(engine::TypeRegistry& types);

 private:
  void yerlesimiYenile();

  engine::Ref<engine::ui::ScrollView> scrollRect;
};

}  // namespace game
