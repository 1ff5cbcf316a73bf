/*
 * Turns an image component into one draw command in screen pixels. draw() leaves early when
 * nothing would show, then gets the picture through a small cache and fits it. Radius and fill are
 * converted last, and the command joins the context's list.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/ui/enum_names.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {
namespace {

constexpr std::string_view kFillMethods[] = {"None", "Horizontal", "Vertical", "Radial360"};

// Radial origins as data names them (bottom, right, top, left), in turns clockwise from the top.
constexpr float kRadialOrigins[] = {0.5f, 0.25f, 0.0f, 0.75f};

}  // namespace

void readField(const nlohmann::json& v, FillMethod& out, FieldContext&) { readNamedEnum(v, out, kFillMethods); }

const PictureInfo& Image::resolved(UiSystem& system) {
  // The lookup repeats only when the name or the system's resolver generation changes; otherwise
  // the stored result serves.
  if (resolvedWith_ != system.resolverGeneration() || resolvedName_ != picture) {
    resolvedName_ = picture;
    resolved_ = system.resolvePicture(picture);
    resolvedWith_ = system.resolverGeneration();
  }
  return resolved_;
}

void Image::draw(DrawContext& context, const UiRect& rect, glm::vec4 tint) {
  const glm::vec4 c = color * tint;
  Rect r = rect.pixelRect();
  if (c.a <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return;
  const float amount = fillMethod == FillMethod::None ? 1.0f : std::clamp(fillAmount, 0.0f, 1.0f);
  if (amount <= 0.0f) return;

  const PictureInfo& pic = resolved(context.system);
  if (preserveAspect && pic.size.x > 0.0f && pic.size.y > 0.0f) {
    // The smaller ratio keeps the whole picture inside: 200x100 in a 100x100 rect gives 0.5, so
    // 100x50, moved down 25.
    const float k = std::min(r.width / pic.size.x, r.height / pic.size.y);
    const glm::vec2 fitted = pic.size * k;
    r = {r.x + (r.width - fitted.x) * 0.5f, r.y + (r.height - fitted.y) * 0.5f, fitted.x, fitted.y};
  }

  DrawImage d;
  d.rect = r;
  d.color = c;
  d.picture = pic.id;
  const glm::vec2 scale = rect.pixelScale();
  // Half the shorter side is the limit: radius 20 at scale 2 is 40 pixels, but a rect 60 high
  // allows 30.
  d.cornerRadius = std::min(cornerRadius * std::min(scale.x, scale.y), 0.5f * std::min(r.width, r.height));
  d.fill = fillMethod;
  d.fillAmount = amount;
  switch (fillMethod) {
    case FillMethod::None: break;
    case FillMethod::Horizontal:
    case FillMethod::Vertical: d.fillOrigin = fillOrigin == 1 ? 1.0f : 0.0f; break;
    case FillMethod::Radial360:
      d.fillOrigin = kRadialOrigins[std::clamp(fillOrigin, 0, 3)];
      d.clockwise = fillClockwise;
      break;
  }
  context.list.image(d, picture);
}

}  // namespace engine::ui
