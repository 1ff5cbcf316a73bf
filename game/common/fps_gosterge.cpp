/*
 * Keeps a running average of the frame time and shows it as text. `awake` finds or adds the rect
 * and the Text, and `update` then refreshes the average, the size and the string each frame.
 */
#include "game/common/fps_gosterge.h"

#include <iterator>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace game {

void FpsGosterge::kaydet(engine::TypeRegistry& types) { types.add<FpsGosterge>("FpsGosterge"); }

void FpsGosterge::awake() {
  engine::GameObject& o = gameObject();
  // A rect already on the object keeps its own anchors; the Text's alignment and colour are set
  // either way.
  if (!o.getComponent<engine::ui::UiRect>()) {
    auto& rect = o.addComponent<engine::ui::UiRect>();
    rect.anchorMin = rect.anchorMax = rect.pivot = glm::vec2(0.0f, 1.0f);
  }
  yazi_ = o.getComponent<engine::ui::Text>();
  if (!yazi_) yazi_ = &o.addComponent<engine::ui::Text>();
  yazi_->alignment = engine::ui::TextAnchor::UpperLeft;
  yazi_->color = glm::vec4(0.0f, 0.0f, 0.5f, 1.0f);
}

const std::string& FpsGosterge::metin() const {
  // Static because the method returns a reference, which must outlive the call.
  static const std::string bos;
  return yazi_ ? yazi_->text() : bos;
}

void FpsGosterge::update() {
  // Moves a tenth of the way to the new frame time. From zero, a 16 ms frame gives 1.6 ms, and ten
  // such frames about 10.4 ms.
  ortalama_ += (time().unscaledDeltaTime - ortalama_) * 0.1f;
  if (!yazi_) return;

  // A fiftieth of the screen's height in screen pixels, given to the text in its canvas's units.
  float ekranYuksekligi = 960.0f;
  if (const auto* ui = world().service<engine::ui::UiSystem>()) ekranYuksekligi = ui->screenSize().y;
  float olcek = 1.0f;
  if (const auto* canvas = gameObject().getComponentInParent<engine::ui::Canvas>())
    olcek = canvas->scaleFactor() > 0.0f ? canvas->scaleFactor() : 1.0f;
  // On a screen 1920 pixels high with a canvas scale of 2, this gives 19.2 units, which is 38.4
  // pixels.
  yazi_->fontSize = ekranYuksekligi / 50.0f / olcek;
  if (auto* rect = gameObject().getComponent<engine::ui::UiRect>())
    rect->size = glm::vec2(yazi_->fontSize * 12.0f, yazi_->fontSize * 1.5f);

  // Formatted into a buffer the text's own string then copies: no allocation once it has grown.
  char buffer[64];
  const float fps = ortalama_ > 0.0f ? 1.0f / ortalama_ : 0.0f;
  // `format_to_n` writes no terminating null, so the view below ends at `end.out`.
  const auto end = fmt::format_to_n(buffer, sizeof buffer - 1, "{:.1f} ms ({:.0f} fps)", ortalama_ * 1000.0f, fps);
  yazi_->setText(std::string_view(buffer, end.out));
}

}  // namespace game
