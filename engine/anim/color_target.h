#pragma once

#include <glm/vec4.hpp>

namespace engine::anim {

// Something with a colour that animation may drive: renderers, pictures, texts. Colour and opacity
// tracks find the first component of their object that implements this.
class ColorTarget {
 public:
  virtual ~ColorTarget() = default;
  virtual glm::vec4 color() const = 0;  // RGBA, 0..1
  virtual void setColor(glm::vec4 rgba) = 0;
};

}  // namespace engine::anim
