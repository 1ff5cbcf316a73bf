/*
 * Brings a chosen item into view by moving the scroll view's content. AcilanaGit refreshes the
 * layout, puts the item at the viewport's origin, measures where the content's edges then fall and
 * pulls the content back where an edge has come inside the viewport. The scroll view is looked up
 * in awake, so a call before that records the item but scrolls nothing.
 */
#include "game/shop/scroll_to_selected.h"

#include <algorithm>
#include <array>

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace game {

void ScrollToSelected::kaydet(engine::TypeRegistry& types) {
  types.add<ScrollToSelected>("ScrollToSelected").field("secilen", &ScrollToSelected::secilen);
}

void ScrollToSelected::awake() { scrollRect = gameObject().getComponent<engine::ui::ScrollView>(); }

void ScrollToSelected::yerlesimiYenile() {
  if (auto* ui = world().service<engine::ui::UiSystem>()) ui->layout();
}

void ScrollToSelected::AcilanaGit(engine::GameObject& acilan) {
  secilen = &acilan;
  hedef = acilan.getComponent<engine::ui::UiRect>();
  if (!scrollRect || !scrollRect->content) return;
  yerlesimiYenile();
  engine::GameObject& icerik = *scrollRect->content;
  engine::GameObject& gorunum = scrollRect->viewport ? *scrollRect->viewport : gameObject();

  // The item at the viewport's origin.
  const glm::vec3 ogeYeri = acilan.localPosition() * icerik.localScale();
  const glm::vec3 gorunumYeri = gorunum.localPosition() * gorunum.localScale();
  glm::vec3 yer{-(ogeYeri.x + gorunumYeri.x), -(ogeYeri.y + gorunumYeri.y), 0.0f};
  // Applied before the edges are measured, because the corner transforms below depend on where the
  // content stands now.
  icerik.setLocalPosition(yer);

  // Then no further than the content's ends allow.
  const auto* icerikRect = icerik.getComponent<engine::ui::UiRect>();
  const auto* gorunumRect = gorunum.getComponent<engine::ui::UiRect>();
  if (icerikRect && gorunumRect) {
    const engine::ui::LocalRect yerel = icerikRect->localRect();
    const std::array<glm::vec2, 4> koseler{yerel.min, glm::vec2(yerel.min.x, yerel.max().y), yerel.max(),
                                           glm::vec2(yerel.max().x, yerel.min.y)};
    glm::vec2 mn{1e30f}, mx{-1e30f};
    for (glm::vec2 k : koseler) {
      const glm::vec3 p = gorunum.inverseTransformPoint(icerik.transformPoint({k, 0.0f}));
      mn = glm::min(mn, glm::vec2(p));
      mx = glm::max(mx, glm::vec2(p));
    }
    const engine::ui::LocalRect pencere = gorunumRect->localRect();
    // A gap on one side is closed by shifting the content by its size. If the viewport starts at
    // -300 and the content at -200, the content moves 100 to the left; a top edge at 250 under a
    // viewport top of 300 moves it up by 50.
    if (mn.x > pencere.min.x) yer.x -= mn.x - pencere.min.x;
    if (mx.x < pencere.max().x) yer.x += pencere.max().x - mx.x;
    if (mn.y > pencere.min.y) yer.y -= mn.y - pencere.min.y;
    if (mx.y < pencere.max().y) yer.y += pencere.max().y - mx.y;
  }
  icerik.setLocalPosition(yer);
  yerlesimiYenile();
}

}  // namespace game
