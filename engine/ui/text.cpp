/*
 * Fits text into its rect and hands the finished lines to the draw list. draw() turns reference
 * pixels into screen pixels, works out the room and asks fitted() for a layout. fitted() returns
 * the cached one while its key still matches; otherwise it runs layoutAt() at trial sizes and
 * judges them with fits(). The measured extent then places the block vertically.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

#include "engine/ui/enum_names.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {
namespace {

constexpr std::string_view kAnchors[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                         "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};

// The largest whole size in [low, high] that passes, or `low` when none does. Text grows wider
// with its size, so one pass splits the range.
template <typename Passes>
int largestPassing(int low, int high, Passes passes) {
  // An empty range, such as a minimum above the text's size, gives `low` untested.
  if (high <= low) return low;
  if (passes(high)) return high;
  // From 10 to 16 with 13 the largest that passes: 13 passes, 14 fails, and the gap of one ends
  // the search at 13.
  while (high - low > 1) {  // low may fail, high fails
    const int middle = low + (high - low) / 2;
    (passes(middle) ? low : high) = middle;
  }
  return low;
}

}  // namespace

void readField(const nlohmann::json& v, TextAnchor& out, FieldContext&) { readNamedEnum(v, out, kAnchors); }

Text::Fitted Text::layoutAt(UiSystem& system, float size, float width) const {
  Fitted f;
  f.size = size;
  if (!wrap) {
    f.lines = text_;
  } else {
    // Greedy: as many words on a line as fit; a word too long for any line keeps one to itself.
    std::string line;
    for (std::size_t start = 0; start <= text_.size();) {
      // Without another break find() returns npos, which min turns into the text's end.
      const std::size_t end = std::min(text_.find('\n', start), text_.size());
      const std::string_view paragraph = std::string_view(text_).substr(start, end - start);
      line.clear();
      for (std::size_t at = 0; at < paragraph.size();) {
        const std::size_t space = std::min(paragraph.find(' ', at), paragraph.size());
        const std::string_view word = paragraph.substr(at, space - at);
        at = space + 1;
        // Empty words come from leading or repeated spaces, so wrapping collapses those.
        if (word.empty()) continue;
        const std::size_t before = line.size();
        if (!line.empty()) line += ' ';
        line += word;
        // The whole line is measured with the new word on it. If "one two" is too wide, `before`
        // is 3: "one" goes out, and erasing four characters drops the space too, leaving "two" to
        // start the next line.
        if (before > 0 && system.measureText(line, size, bold).x > width) {
          f.lines.append(line, 0, before);
          f.lines += '\n';
          line.erase(0, before + 1);
        }
      }
      f.lines += line;
      if (end < text_.size()) f.lines += '\n';
      start = end + 1;
    }
  }
  f.extent = system.measureText(f.lines, size, bold);
  return f;
}

bool Text::fits(const Fitted& f, float width, float height) const {
  // The outline reaches out on both sides, so at size 36 it adds 2 * 2 = 4 pixels to the width.
  const float outline = outlineColor.a > 0.0f ? 2.0f * outlineWidth(f.size) : 0.0f;
  return f.extent.x + outline <= width && f.extent.y <= height;
}

const Text::Fitted& Text::fitted(UiSystem& system, float size, float minSize, const Room& room) {
  // Only whether there is an outline affects the layout, so changing its colour alone keeps the
  // cached result.
  const bool outlined = outlineColor.a > 0.0f;
  if (key_.text == text_ && key_.size == size && key_.room == room && key_.minSize == minSize && key_.bold == bold &&
      key_.wrap == wrap && key_.bestFit == bestFit && key_.outlined == outlined) {
    return fitted_;
  }
  key_ = Key{text_, size, room, minSize, bold, wrap, bestFit, outlined};

  constexpr float kUnlimited = std::numeric_limits<float>::max();
  fitted_ = layoutAt(system, size, room.width);
  // Shrunk texts take whole pixel sizes, the sizes glyphs are drawn at, so what fits is what is drawn.
  if (bestFit && !fits(fitted_, room.width, room.height)) {
    // Rounding the minimum up and the size down keeps the trials inside the range: 7.5 to 20.8
    // tries 8 to 20.
    const int low = std::max(1, static_cast<int>(std::ceil(minSize)));
    const int best = largestPassing(low, static_cast<int>(std::floor(size)), [&](int px) {
      return fits(layoutAt(system, static_cast<float>(px), room.width), room.width, room.height);
    });
    fitted_ = layoutAt(system, static_cast<float>(best), room.width);
  }
  // Applies without `bestFit` too, and may go below the minimum size, down to 1 pixel. Height no
  // longer counts here. The search starts at the next whole size below the one that failed: 20
  // after 20.8, 19 after 20.
  if (!fits(fitted_, room.widest, kUnlimited)) {
    const int best = largestPassing(1, static_cast<int>(std::ceil(fitted_.size)) - 1, [&](int px) {
      return fits(layoutAt(system, static_cast<float>(px), room.width), room.widest, kUnlimited);
    });
    fitted_ = layoutAt(system, static_cast<float>(best), room.width);
  }
  return fitted_;
}

void Text::setText(std::string_view text) {
  if (text == text_) return;
  text_.assign(text);  // keeps its buffer: a counter written every frame allocates nothing
  if (UiSystem* s = system()) s->textChanged();
}

void Text::draw(DrawContext& context, const UiRect& rect, glm::vec4 tint) {
  const glm::vec4 c = color * tint;
  if (c.a <= 0.0f || text_.empty()) return;
  const Rect& r = rect.pixelRect();
  const float scale = rect.pixelScale().y;
  const float size = fontSize * scale;
  // Written as a negation so that NaN is turned away as well.
  if (!(size > 0.0f)) return;

  // The part of the rect inside the safe margins holds the text; a rect wholly outside them (a
  // panel waiting off screen) keeps its own.
  const float screenWidth = context.system.screenSize().x;
  const float margin = kSafeMargin * scale;
  float left = std::max(r.x, margin);
  float right = std::min(r.x + r.width, screenWidth - margin);
  const bool confined = right > left;
  if (!confined) {
    left = r.x;
    right = r.x + r.width;
  }
  // Relies on TextAnchor listing its rows from the top, left to right: MiddleRight is 5, so column
  // 2, row 1.
  const int column = static_cast<int>(alignment) % 3;
  const int row = static_cast<int>(alignment) / 3;
  const float x = column == 0 ? left : column == 1 ? (left + right) * 0.5f : right;
  Room room{right - left, r.height, std::numeric_limits<float>::max()};
  if (confined) {
    const float safeLeft = margin, safeRight = screenWidth - margin;
    // Centred text grows equally both ways, so the nearer margin limits it: on a 400 pixel screen
    // with margin 16 and x at 100, the widest line is 2 * 84 = 168.
    room.widest = column == 0   ? safeRight - x
                  : column == 1 ? 2.0f * std::min(x - safeLeft, safeRight - x)
                                : x - safeLeft;
  }
  // Without the cap, a minimum of 40 over a size of 20 would make best fit enlarge the text.
  const Fitted& f = fitted(context.system, size, std::min(minFontSize * scale, size), room);

  DrawText d;
  d.align = column == 0 ? HorizontalAlign::Left : column == 1 ? HorizontalAlign::Center : HorizontalAlign::Right;
  d.position.x = x;
  d.position.y = row == 0 ? r.y : row == 1 ? r.y + (r.height - f.extent.y) * 0.5f : r.y + r.height - f.extent.y;
  d.size = f.size;
  d.color = c;
  d.bold = bold;
  // Only the tint's alpha is passed on, so outline and shadow fade with the text but keep their
  // colour.
  d.outlineColor = outlineColor * glm::vec4(1.0f, 1.0f, 1.0f, tint.a);
  d.shadowColor = shadowColor * glm::vec4(1.0f, 1.0f, 1.0f, tint.a);
  // The offset has y up and drawing has y down: (2, -2) at scale 1.5 becomes (3, 3).
  d.shadowOffset = glm::vec2(shadowOffset.x, -shadowOffset.y) * scale;
  context.list.text(d, f.lines);
}

}  // namespace engine::ui
