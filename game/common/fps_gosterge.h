#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {
class TypeRegistry;
}
namespace engine::ui {
class Text;
}

namespace game {

// Frame-time overlay for diagnostics: the smoothed unscaled frame time and the rate it makes,
// in dark blue at the top-left corner of its canvas, a fiftieth of the screen's height tall. It
// writes into the Text on its object, adding one (and a rect pinned to the corner) when missing.
class FpsGosterge : public engine::Component {
 public:
  void awake() override;
  void update() override;

  float ortalamaSure() const { return ortalama_; }  // seconds
  const std::string& metin() const;

  static void kaydet(engine::TypeRegistry& types);

 private:
  engine::ui::Text* yazi_ = nullptr;
  float ortalama_ = 0;
};

}  // namespace game
