#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/field_io.h"
#include "engine/core/game_object.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

enum class SliderDirection : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
void readField(const nlohmann::json& v, SliderDirection& out, FieldContext& ctx);

// A value from 0 to 1, shown by stretching the fill rect's anchors across its parent and by
// placing the handle's anchors at the value. When interactable, pressing and dragging set the
// value from the finger's place along the fill's parent rect (or the slider's own).
class Slider : public Selectable {
 public:
  float value = 0.0f;
  Ref<GameObject> fillRect;
  Ref<GameObject> handleRect;
  SliderDirection direction = SliderDirection::LeftToRight;
  std::vector<std::function<void(float)>> onValueChanged;

  // Clamps to 0..1 and tells the listeners when the value changes. Setting `value` itself does not.
  void setValue(float v);

  void beforeChildrenLayout() override;
  void onPointerDown(const PointerEvent& event) override;
  void onDrag(const PointerEvent& event) override;
  bool acceptsDrag() const override { return true; }

 private:
  void follow(glm::vec2 screenPoint);
};

}  // namespace engine::ui
