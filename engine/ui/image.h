#pragma once

#include <cstdint>
#include <string>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/field_io.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

void readField(const nlohmann::json& v, FillMethod& out, FieldContext& ctx);

// What the host knows of a picture by name: its id for the renderer and its size in pixels.
struct PictureInfo {
  std::uint32_t id = 0;
  glm::vec2 size{0.0f};
};

// A coloured, optionally rounded rectangle, or a picture tinted by the colour. A fill shows only
// part of it: `fillAmount` of its width from the left (origin 0) or right (1), of its height from
// the bottom (0) or top (1), or of a full turn around its centre starting at the bottom (0), right
// (1), top (2) or left (3), clockwise unless said otherwise.
class Image : public Graphic {
 public:
  std::string picture;        // empty: the colour alone
  float cornerRadius = 0.0f;  // reference pixels
  FillMethod fillMethod = FillMethod::None;
  int fillOrigin = 0;
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  bool preserveAspect = false;  // fit the picture inside the rect, centred

  void draw(DrawContext& context, const UiRect& rect, glm::vec4 tint) override;

 private:
  const PictureInfo& resolved(UiSystem& system);

  std::string resolvedName_;
  PictureInfo resolved_;
  std::uint64_t resolvedWith_ = 0;  // the system's resolver it was asked of
};

// A panel's background: an image by another name, as scenes call it.
class Panel : public Image {};

}  // namespace engine::ui
