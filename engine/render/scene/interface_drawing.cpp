/*
 * Walks the interface's draw list once and issues the matching renderer commands. Small helpers
 * convert rectangles and enums, falling back to no fill and left alignment. One command can become
 * several: an outlined text turns into five.
 */
#include "engine/render/scene/interface_drawing.h"

#include <algorithm>
#include <variant>

#include "engine/ui/text.h"

namespace engine::render {
namespace {

Rect rectOf(const ui::Rect& r) { return {r.x, r.y, r.width, r.height}; }

FillMode fillOf(ui::FillMethod m) {
  switch (m) {
    case ui::FillMethod::Horizontal: return FillMode::Horizontal;
    case ui::FillMethod::Vertical: return FillMode::Vertical;
    case ui::FillMethod::Radial360: return FillMode::Radial;
    case ui::FillMethod::None: break;
  }
  return FillMode::None;
}

TextAlign alignOf(ui::HorizontalAlign a) {
  switch (a) {
    case ui::HorizontalAlign::Center: return TextAlign::Center;
    case ui::HorizontalAlign::Right: return TextAlign::Right;
    case ui::HorizontalAlign::Left: break;
  }
  return TextAlign::Left;
}

}  // namespace

void drawInterface(const ui::DrawList& from, UiList& into) {
  for (const ui::DrawCommand& command : from.commands()) {
    if (const auto* image = std::get_if<ui::DrawImage>(&command)) {
      // Only a plain coloured box takes the short rect path. A box with a fill method needs the
      // fill fields of UiImage, so it goes on as an image even without a picture.
      if (!image->picture && image->fill == ui::FillMethod::None) {
        into.rect({rectOf(image->rect), image->color, image->cornerRadius, 0.0f});
        continue;
      }
      UiImage out;
      out.rect = rectOf(image->rect);
      out.texture = TextureId{image->picture};
      out.tint = image->color;
      out.radius = image->cornerRadius;
      out.fill = fillOf(image->fill);
      out.fillAmount = image->fillAmount;
      out.fillOrigin = image->fillOrigin;
      out.clockwise = image->clockwise;
      into.image(out);
    } else if (const auto* text = std::get_if<ui::DrawText>(&command)) {
      // A view, not a copy: the characters must stay in place for up to five text calls below.
      const std::string_view chars = from.textOf(text->text);
      UiText out;
      out.size = text->size;
      out.align = alignOf(text->align);
      out.face = text->bold ? FontFace::Bold : FontFace::Regular;
      // The renderer draws no outline: four offset copies make one.
      if (text->outlineColor.a > 0) {
        out.color = text->outlineColor;
        const float w = ui::outlineWidth(text->size);
        // A width of 2 at (100, 50) gives copies at (98, 50), (102, 50), (100, 48) and (100, 52).
        for (const glm::vec2 d : {glm::vec2(-w, 0), glm::vec2(w, 0), glm::vec2(0, -w), glm::vec2(0, w)}) {
          out.position = text->position + d;
          into.text(out, chars);
        }
      }
      // The text itself goes last, over its outline. Its shadow is set only now, so the copies
      // keep the default shadow fields of UiText.
      out.position = text->position;
      out.color = text->color;
      out.shadowColor = text->shadowColor;
      out.shadowOffset = text->shadowOffset;
      into.text(out, chars);
    } else if (const auto* clip = std::get_if<ui::DrawClip>(&command)) {
      if (clip->enabled) {
        into.clip(rectOf(clip->rect));
      } else {
        into.unclip();
      }
    }
  }
}

}  // namespace engine::render
