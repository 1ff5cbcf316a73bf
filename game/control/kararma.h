#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// A screen-wide image that fades in and out by changing only its colour's opacity. While it hides
// more than it shows it takes the touches.
class Kararma : public engine::Component {
 public:
  float minAlpha = 0;
  float maxAlpha = 1;
  float kararmaHizi = 2;
  engine::Ref<engine::ui::Graphic> Grafik;

  void awake() override;

  engine::Routine GrafigiYavasYavasGoster();
  engine::Routine GrafigiYavasYavasGizle();
  // A fade is running: callers wait for it to end.
  bool calisiyor() const { return calisiyor_; }

  static void kaydet(engine::TypeRegistry& types);

 private:
  void renkVer(glm::vec4 renk);

  bool calisiyor_ = false;
};

}  // namespace game
