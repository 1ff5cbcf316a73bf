/*
 * Swipes the shop's skin pager with hand-made drag events and checks where the pages come to rest.
 * A drag moves the pages with the finger at once; its end chooses a page, and a slide over the
 * next frames brings that page to x = -page * adim(). Positions are therefore read only after the
 * slide has ended. The title and the random draw button follow the chosen page.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/shop/sayfa_kaydirici.h"
#include "tests/game/shop/shop_world.h"

namespace game::test {
namespace {

// A swipe on the skin pager: from a page, the finger travels `sola` of the pager's width to the
// left (negative: to the right).
struct Kaydirma {
  const char* ad;
  int baslangic;
  float sola;
  int sayfa;
};
void PrintTo(const Kaydirma& k, std::ostream* os) { *os << k.ad; }

class Sayfalar : public ::testing::TestWithParam<Kaydirma> {
 protected:
  void SetUp() override {
    g.open();
    g.show("skinlerPaneli");
    pager = g.object("SkinSayfalari").getComponent<SayfaKaydirici>();
  }
  // Ends every slide.
  void yerlesin() { g.frames(40); }
  float x() const { return pager->gameObject().localPosition().x; }

  ShopWorld g;
  SayfaKaydirici* pager = nullptr;
};

TEST_P(Sayfalar, ASwipeTurnsOnePageOrSpringsBack) {
  const Kaydirma k = GetParam();
  pager->SayfayiEkranaGetir(k.baslangic);
  yerlesin();
  const float genislik = pager->gameObject().getComponent<engine::ui::UiRect>()->width();
  const float adim = pager->adim();
  // With a step of 0 all pages would rest at x = 0 and the position checks would prove nothing.
  ASSERT_GT(adim, 0);
  EXPECT_FLOAT_EQ(x(), -adim * static_cast<float>(k.baslangic));

  const glm::vec2 bas{270, 500};
  // For a pager 500 wide, a `sola` of 0.21 puts the finger 105 to the left of where it began.
  const glm::vec2 son = bas - glm::vec2(k.sola * genislik, 0);
  pager->onDrag({0, bas, son, son - bas, 1.0f});
  EXPECT_FLOAT_EQ(x(), -adim * static_cast<float>(k.baslangic) - k.sola * genislik) << "the pages follow the finger";
  // The last movement is zero, so the page has to come from the whole distance travelled.
  pager->onEndDrag({0, bas, son, glm::vec2(0), 1.0f});
  EXPECT_EQ(pager->sayfaNo(), k.sayfa);
  g.frames(10);
  EXPECT_GT(pager->kayanlar(), 0) << "still sliding";
  yerlesin();
  EXPECT_EQ(pager->kayanlar(), 0);
  EXPECT_NEAR(x(), -adim * static_cast<float>(k.sayfa), 1e-3f);
  EXPECT_EQ(g.object("SkinSayfaBasligi").getComponent<engine::ui::Text>()->text(), pager->sayfaBasliklari()[k.sayfa]);
  EXPECT_EQ(g.object("SkinRastgele").getComponent<engine::ui::Button>()->interactable, k.sayfa == 0)
      << "the random draw only on the page titled SKINS";
}

// 0.19 and 0.21 lie on either side of the turning point, about a fifth of the width. Half the
// width still turns just one page, and 0.6 past either end turns none.
INSTANTIATE_TEST_SUITE_P(
    SkinPager, Sayfalar,
    ::testing::Values(Kaydirma{"ShortLeftSnapsBack", 0, 0.19f, 0}, Kaydirma{"ShortRightSnapsBack", 1, -0.19f, 1},
                      Kaydirma{"LeftTurnsToNext", 0, 0.21f, 1}, Kaydirma{"RightTurnsToPrevious", 2, -0.5f, 1},
                      Kaydirma{"LeftOnLastPageStays", 2, 0.6f, 2}, Kaydirma{"RightOnFirstPageStays", 0, -0.6f, 0}),
    [](const auto& info) { return std::string(info.param.ad); });

TEST_F(Sayfalar, PagesLieSideBySideAndThePagerSlidesSeveralPagesInOneMove) {
  const auto& sayfalar = pager->gameObject().children();
  ASSERT_EQ(sayfalar.size(), 3u);
  const float genislik = pager->gameObject().getComponent<engine::ui::UiRect>()->width();
  const float sayfa = sayfalar[0]->getComponent<engine::ui::UiRect>()->width();
  EXPECT_FLOAT_EQ(sayfalar[0]->localPosition().x, (genislik - sayfa) * 0.5f) << "the first page centred";
  EXPECT_FLOAT_EQ(sayfalar[1]->localPosition().x - sayfalar[0]->localPosition().x, pager->adim());
  // The gap is a quarter of the room left beside a page: a pager 540 wide with pages of 400 would
  // have a step of 400 + 35 = 435.
  EXPECT_FLOAT_EQ(pager->adim(), sayfa + (genislik - sayfa) * 0.25f);
  EXPECT_EQ(pager->sayfaBasliklari(), (std::vector<std::string>{"SKINS", "VIDEO SKINS", "LEVEL SKINS"}));
  EXPECT_EQ(g.object("SkinSayfaNoktalari").childCount(), 3u) << "a dot a page";

  pager->SayfayiEkranaGetir(0);
  EXPECT_EQ(pager->kayanlar(), 0) << "the current page: nothing to do";
  pager->SayfayiEkranaGetir(2);
  EXPECT_EQ(pager->sayfaNo(), 2);
  EXPECT_EQ(pager->kayanlar(), 1) << "one slide for two pages";
  yerlesin();
  EXPECT_NEAR(x(), -2 * pager->adim(), 1e-3f);
  EXPECT_FALSE(g.object("SkinRastgele").getComponent<engine::ui::Button>()->interactable);
}

}  // namespace
}  // namespace game::test
