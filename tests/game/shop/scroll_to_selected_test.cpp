/*
 * Asks a horizontal list for one item after another and checks the content's x straight after each
 * call, with no frame between. The wanted x is minus the item's own offset, held within the range
 * that keeps the view filled.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "game/shop/scroll_to_selected.h"
#include "tests/support/game_types.h"

namespace game::test {
namespace {

// A list of ten items 100 wide in a view 300 wide: asked for an item, the list scrolls it to the
// view's left edge, but never so far that the list's end comes inside the view.
class ListeyeKaydir : public ::testing::Test {
 protected:
  ListeyeKaydir() {
    engine::GameObject& canvas = world.spawn("Canvas");
    canvas.addComponent<engine::ui::Canvas>();
    gorunum = &world.spawn("Gorunum", &canvas);
    auto& r = gorunum->addComponent<engine::ui::UiRect>();
    r.size = {300, 100};
    // Left pivots on the view, the content and the items make each position a left edge, so an
    // item's x is also the distance to scroll.
    r.pivot = {0, 0.5f};
    icerik = &world.spawn("Icerik", gorunum);
    auto& ir = icerik->addComponent<engine::ui::UiRect>();
    ir.anchorMin = ir.anchorMax = {0, 0.5f};
    ir.pivot = {0, 0.5f};
    ir.size = {1000, 100};
    for (int i = 0; i < 10; ++i) {
      engine::GameObject& o = world.spawn("Oge", icerik);
      auto& oge = o.addComponent<engine::ui::UiRect>();
      oge.size = {100, 100};
      oge.pivot = {0, 0.5f};
      o.setLocalPosition({100.0f * static_cast<float>(i), 0, 0});
      ogeler.push_back(&o);
    }
    auto& sv = gorunum->addComponent<engine::ui::ScrollView>();
    sv.content = icerik;
    kaydirici = &gorunum->addComponent<ScrollToSelected>();
    world.frame(1.0 / 60);
  }

  engine::World world{korvalen::test::gameTypes(), 1};
  // Built from `world`, so it has to be declared after it.
  engine::ui::UiSystem ui{world};
  engine::GameObject* gorunum = nullptr;
  engine::GameObject* icerik = nullptr;
  std::vector<engine::GameObject*> ogeler;
  ScrollToSelected* kaydirici = nullptr;
};

TEST_F(ListeyeKaydir, BringsTheItemToTheViewsEdgeWithinTheListsEnds) {
  kaydirici->AcilanaGit(*ogeler[3]);
  EXPECT_FLOAT_EQ(icerik->localPosition().x, -300.0f);
  EXPECT_EQ(kaydirici->secilen.get(), ogeler[3]);

  // The item lies at 900, but x = -900 would leave 200 of the view empty; the limit is 300 - 1000
  // = -700.
  kaydirici->AcilanaGit(*ogeler[9]);
  EXPECT_FLOAT_EQ(icerik->localPosition().x, -700.0f) << "held so that the last item ends at the view's right edge";

  kaydirici->AcilanaGit(*ogeler[0]);
  EXPECT_FLOAT_EQ(icerik->localPosition().x, 0.0f);
}

}  // namespace
}  // namespace game::test
