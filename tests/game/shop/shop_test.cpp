/*
 * Uses the shop as a player does, mostly by clicking its buttons, and reads the outcome from the
 * store, the chef in the world, the sounds in the trace and the look of the buttons. Skins and
 * knives follow the same rules: item 1 is owned from the start, items 2 to 6 come from the random
 * draw, and later ones from videos or finished levels. Tests prepare the store before g.open(),
 * which starts the scene; opening again with the same store serves as a restart.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/player/bicak.h"
#include "game/player/oyuncu.h"
#include "game/shop/sayfa_kaydirici.h"
#include "tests/game/shop/shop_world.h"

namespace game::test {
namespace {

constexpr int kSkinSayisi = 12;
constexpr int kBicakSayisi = 12;

// The button's object name is also its key in the store, where 0 means unlocked and 1 locked. With
// "Reklam" added it is the key of the videos watched.
std::string skin(int n) { return "SkinDugme" + std::to_string(n); }
std::string bicak(int n) { return "BicakDugme" + std::to_string(n); }

// Reads the number from the knife template the chef refers to, not from a knife in the world, by
// looking for the field's name in the components of the template's root. The chef must have a
// knife template.
int bicakIdsi(const Oyuncu& o) {
  for (const auto& c : o.bicakPrefab.target->root().components) {
    for (const auto& [alan, deger] : c.fields) {
      if (alan->name == "bicakID") return deger.get<int>();
    }
  }
  // A template that does not set the field counts as knife 1.
  return 1;
}

// Which marks show, by button name.
std::vector<std::string> isaretliler(ShopWorld& g, const std::string& onek, int sayi) {
  std::vector<std::string> out;
  for (int n = 1; n <= sayi; ++n) {
    const std::string ad = onek + std::to_string(n);
    // Looks at the mark's own switch, so the marks can be read while their panel is closed.
    if (g.kilit(ad).seciliGrafik->activeSelf()) out.push_back(ad);
  }
  return out;
}

class Magaza : public ::testing::Test {
 protected:
  ShopWorld g;
};

TEST_F(Magaza, AFirstLaunchChoosesSkinOneAndKnifeOneAndMarksThem) {
  g.open();
  EXPECT_EQ(g.store->getInt("SecilmişModel"), 1);
  EXPECT_EQ(g.store->getInt("SecilmişBıcak"), 1);
  EXPECT_EQ(isaretliler(g, "SkinDugme", kSkinSayisi), std::vector<std::string>{"SkinDugme1"});
  EXPECT_EQ(isaretliler(g, "BicakDugme", kBicakSayisi), std::vector<std::string>{"BicakDugme1"});
  Oyuncu* sef = g.shop().oyuncu();
  ASSERT_NE(sef, nullptr);
  EXPECT_EQ(sef->oyuncuID, 1);
  EXPECT_EQ(bicakIdsi(*sef), 1);
  EXPECT_EQ(sef->gameObject().name(), "Şef");
  EXPECT_EQ(g.world->findObjectsOfType<Oyuncu>().size(), 1u) << "one chef, made by the shop";

  // Opening a panel stores each button's first-launch state and draws it.
  g.show("skinlerPaneli");
  // The default of -1 tells a stored 0, unlocked, from a key not yet written.
  EXPECT_EQ(g.store->getInt(skin(1), -1), 0);
  EXPECT_EQ(g.store->getInt(skin(2), -1), 1);
  const auto* resim = g.kilit(skin(2)).orjinalGrafik->getComponent<engine::ui::Image>();
  EXPECT_LT(resim->color.r, 0.5f) << "locked look";
  EXPECT_EQ(g.kilit(skin(1)).orjinalGrafik->getComponent<engine::ui::Image>()->color, glm::vec4(1.0f));
  // The display shows the chosen skin and knife only while a panel is open.
  EXPECT_TRUE(g.object("Model1").activeSelf());
  EXPECT_FALSE(g.object("Model2").activeSelf());
  EXPECT_TRUE(g.object("BicakModel1").activeSelf());
  g.shop().BicakVeyaModelPaneliAcKapaIslemi(false);
  EXPECT_FALSE(g.object("Model1").activeSelf());
  EXPECT_FALSE(g.object("BicakModel1").activeSelf());
}

TEST_F(Magaza, ChoosingASkinMakesANewChefThatKeepsTheChosenKnife) {
  // A stored 0 unlocks skin 5 and knife 3 without a draw.
  g.store->setInt(skin(5), 0);
  g.store->setInt(bicak(3), 0);
  g.open();
  g.show("bicaklarPaneli");
  g.object(bicak(3)).getComponent<engine::ui::Button>()->click();
  EXPECT_EQ(g.store->getInt("SecilmişBıcak"), 3);
  EXPECT_EQ(bicakIdsi(*g.shop().oyuncu()), 3);
  EXPECT_TRUE(g.object("BicakModel3").activeSelf());
  EXPECT_FALSE(g.object("BicakModel1").activeSelf());

  // Used only for comparing addresses, as this chef is gone after the skin is chosen.
  const Oyuncu* eski = g.shop().oyuncu();
  g.show("skinlerPaneli");
  g.object(skin(5)).getComponent<engine::ui::Button>()->click();
  // Lets the old chef go before the chefs are counted.
  g.frame();
  Oyuncu* yeni = g.shop().oyuncu();
  ASSERT_NE(yeni, nullptr);
  EXPECT_NE(yeni, eski);
  EXPECT_EQ(yeni->oyuncuID, 5);
  EXPECT_EQ(bicakIdsi(*yeni), 3) << "the new chef grows the chosen knife";
  EXPECT_EQ(g.store->getInt("SecilmişBıcak"), 3);
  EXPECT_EQ(g.store->getInt("SecilmişModel"), 5);
  EXPECT_EQ(g.world->findObjectsOfType<Oyuncu>().size(), 1u);
  EXPECT_EQ(isaretliler(g, "SkinDugme", kSkinSayisi), std::vector<std::string>{skin(5)});
  EXPECT_EQ(g.sounds("kostum_secim").size(), 1u);
  // Still the one sound of the knife button: handing the knife to the new chef is silent.
  EXPECT_EQ(g.sounds("bicak_secme").size(), 1u);

  // A locked button chooses nothing and stays silent.
  g.object(skin(6)).getComponent<engine::ui::Button>()->click();
  EXPECT_EQ(g.store->getInt("SecilmişModel"), 5);
  EXPECT_EQ(g.sounds("kostum_secim").size(), 1u);

  // The choice holds at the next scene start.
  g.open();
  EXPECT_EQ(g.shop().oyuncu()->oyuncuID, 5);
  EXPECT_EQ(bicakIdsi(*g.shop().oyuncu()), 3);
}

struct Cekilis {
  const char* ad;
  // Gold in the store before the shop opens.
  int altin;
  // Whether this balance pays for a draw.
  bool acar;
};
void PrintTo(const Cekilis& c, std::ostream* os) { *os << c.ad; }

class RastgeleCekilis : public ::testing::TestWithParam<Cekilis> {};

// The price is 5000: a balance of exactly 5000 pays for a draw, one gold less does not.
TEST_P(RastgeleCekilis, UnlocksAndChoosesARandomItemForTheprice) {
  const Cekilis c = GetParam();
  ShopWorld g;
  g.store->setInt("Altın", c.altin);
  g.open();
  g.show("skinlerPaneli");
  g.object("SkinRastgele").getComponent<engine::ui::Button>()->click();
  g.frame();
  const int secilen = g.store->getInt("SecilmişModel");
  if (!c.acar) {
    EXPECT_EQ(g.store->getInt("Altın"), c.altin);
    EXPECT_EQ(secilen, 1);
    EXPECT_TRUE(g.sounds("kostum_secim").empty());
    return;
  }
  // Exactly one price is taken: 5001 leaves 1 and 5000 leaves 0.
  EXPECT_EQ(g.store->getInt("Altın"), c.altin - 5000);
  EXPECT_GE(secilen, 2);
  EXPECT_LE(secilen, 6) << "only random-kind items are drawn";
  EXPECT_EQ(g.store->getInt(skin(secilen)), 0);
  EXPECT_FALSE(g.kilit(skin(secilen)).kilitli);
  EXPECT_EQ(g.shop().oyuncu()->oyuncuID, secilen);
  EXPECT_EQ(g.sounds("kostum_secim").size(), 1u);
  // object() throws when nothing has the name, so not throwing means that the effect exists.
  EXPECT_NO_THROW(g.object("AcilmaEfekti")) << "the unlock effect shows on the button";
  // About 1.17 s, just past the effect's one second.
  g.frames(70);
  EXPECT_THROW(g.object("AcilmaEfekti"), std::runtime_error) << "and goes after a second";
}

INSTANTIATE_TEST_SUITE_P(Altin, RastgeleCekilis,
                         ::testing::Values(Cekilis{"Below", 4999, false}, Cekilis{"Exactly", 5000, true},
                                           Cekilis{"Above", 5001, true}),
                         [](const auto& info) { return std::string(info.param.ad); });

TEST_F(Magaza, TheRandomDrawTakesNothingOnceEveryRandomItemIsUnlocked) {
  // Enough for six draws while only five items can be drawn. 5000 gold is left at the sixth click,
  // so only the lack of items can refuse it.
  g.store->setInt("Altın", 30000);
  g.open();
  g.show("bicaklarPaneli");
  auto& dugme = *g.object("BicakRastgele").getComponent<engine::ui::Button>();
  std::vector<int> acilanlar;
  for (int i = 0; i < 5; ++i) {
    dugme.click();
    acilanlar.push_back(g.store->getInt("SecilmişBıcak"));
  }
  // The draws come in random order; once sorted, a repeated item would show as a missing number.
  std::sort(acilanlar.begin(), acilanlar.end());
  EXPECT_EQ(acilanlar, (std::vector<int>{2, 3, 4, 5, 6})) << "each draw unlocks a new one";
  EXPECT_EQ(g.store->getInt("Altın"), 30000 - 5 * 5000);
  const size_t sesler = g.sounds("bicak_secme").size();

  dugme.click();
  EXPECT_EQ(g.store->getInt("Altın"), 30000 - 5 * 5000) << "no gold taken";
  EXPECT_EQ(g.sounds("bicak_secme").size(), sesler) << "no sound";
  for (int n = 7; n <= kBicakSayisi; ++n) EXPECT_TRUE(g.kilit(bicak(n)).kilitli) << "never a video or level item";
}

TEST_F(Magaza, AThreeVideoSkinCountsEachVideoThenUnlocksAndPagesToIt) {
  g.open();
  g.show("skinlerPaneli");
  Kilit& k = g.kilit(skin(8));
  ASSERT_EQ(k.reklamSayisi, 3);
  EXPECT_EQ(k.reklamYazisi->text(), "WATCH 0/3");
  EXPECT_TRUE(k.yukleniyor->activeSelf()) << "no video ready: the loading indicator shows";
  auto& dugme = *k.gameObject().getComponent<engine::ui::Button>();
  dugme.click();
  EXPECT_TRUE(g.events("ad").empty()) << "nothing to watch";

  g.ads->setRewardedReady(true);
  // The button follows the state of the ads as frames pass, not at the moment it changes.
  g.frames(2);
  EXPECT_FALSE(k.yukleniyor->activeSelf());
  const char* yazilar[] = {"WATCH 1/3", "WATCH 2/3", "WATCH 3/3"};
  for (int i = 1; i <= 3; ++i) {
    dugme.click();
    // Plays the part of a video watched to its end. The count rises here, not at the click that
    // asked for the video.
    g.ads->rewardedFinished(true);
    g.frames(2);
    EXPECT_EQ(g.store->getInt(skin(8) + "Reklam"), i);
    EXPECT_EQ(k.reklamYazisi->text(), yazilar[i - 1]);
    // The mask shrinks by a third with each video: 2/3, 1/3, 0.
    EXPECT_NEAR(k.reklamMaske->fillAmount, 1.0f - static_cast<float>(i) / 3.0f, 1e-5f);
    EXPECT_EQ(k.kilitli, i < 3);
    // The third video both unlocks the skin and chooses it.
    EXPECT_EQ(g.store->getInt("SecilmişModel"), i < 3 ? 1 : 8);
  }
  EXPECT_EQ(g.store->getInt(skin(8)), 0);
  EXPECT_FALSE(k.reklamPanosu->activeSelf());
  EXPECT_EQ(g.shop().oyuncu()->oyuncuID, 8);
  EXPECT_EQ(g.store->getInt("IzlenenReklam"), 3);
  // Page 1, counted from 0, is the one titled VIDEO SKINS.
  EXPECT_EQ(g.object("SkinSayfalari").getComponent<SayfaKaydirici>()->sayfaNo(), 1) << "its page slides into view";

  // A dismissed video counts nothing; a complete count chooses at once.
  g.object(skin(9)).getComponent<engine::ui::Button>()->click();
  g.ads->rewardedFinished(false);
  g.frames(2);
  EXPECT_EQ(g.store->getInt(skin(9) + "Reklam"), 0);
  // Another skin has to be in use for the next click to change anything. The sounds are counted
  // after this call, so that only the click's own are measured.
  g.shop().SkinKullan(1);
  const size_t sesler = g.sounds("kostum_secim").size();
  dugme.click();
  EXPECT_EQ(g.store->getInt("SecilmişModel"), 8);
  EXPECT_EQ(g.sounds("kostum_secim").size(), sesler + 2) << "the sound plays twice";
}

// Knife 10 and skin 10 are of the level kind at level 2: finishing level 2 offers them (the stored
// level is then 3), and from level 4 on they unlock themselves.
TEST_F(Magaza, ALevelItemIsOfferedAfterItsLevelAndUnlocksFromTheLevelAfter) {
  g.store->setInt("BölümNo", 3);
  g.open();
  EXPECT_EQ(g.shop().BolumBitinceAcilanBicakKontrol(), 10);
  EXPECT_EQ(g.shop().BolumBitinceAcilanModelKontrol(), 10)
      << "both answer, so the interface, which asks for a skin only without a knife, offers the knife";
  EXPECT_EQ(g.shop().BolumBitinceAcilanBicakSprite(10), "knife_10");
  EXPECT_EQ(g.shop().BolumBitinceAcilanModelSprite(10), "skin_10");
  // A number that belongs to no item gives an empty name.
  EXPECT_EQ(g.shop().BolumBitinceAcilanBicakSprite(99), "");
  g.show("bicaklarPaneli");
  Kilit& k = g.kilit(bicak(10));
  EXPECT_TRUE(k.kilitli);
  EXPECT_EQ(k.bolumYazisi->text(), "LEVEL 2");
  // The fill is 1 less the finished levels over the needed ones. Two levels are finished when 3 is
  // stored, which gives 1 - 2/2 = 0 here and 1 - 2/30 for knife 11 below.
  EXPECT_FLOAT_EQ(k.grafik->getComponent<engine::ui::Image>()->fillAmount, 0.0f);
  EXPECT_TRUE(k.bolumYazisi->gameObject().parent()->activeSelf());
  EXPECT_FLOAT_EQ(g.kilit(bicak(11)).grafik->getComponent<engine::ui::Image>()->fillAmount, 1.0f - 2.0f / 30.0f);
  g.shop().BicakKullan(10);
  EXPECT_EQ(g.store->getInt("SecilmişBıcak"), 10) << "the offer is taken whatever the lock says";
  EXPECT_EQ(bicakIdsi(*g.shop().oyuncu()), 10);

  g.store->setInt("BölümNo", 4);
  g.open();
  // 0 stands for no offer, which cannot be mistaken for an item because they are numbered from 1.
  EXPECT_EQ(g.shop().BolumBitinceAcilanBicakKontrol(), 0);
  EXPECT_EQ(g.shop().BolumBitinceAcilanModelKontrol(), 0);
  g.show("bicaklarPaneli");
  EXPECT_FALSE(g.kilit(bicak(10)).kilitli);
  // The unlock is also written to the store, not just shown on the button.
  EXPECT_EQ(g.store->getInt(bicak(10)), 0);
  EXPECT_FALSE(g.kilit(bicak(10)).bolumYazisi->gameObject().parent()->activeSelf());
  EXPECT_TRUE(g.kilit(bicak(11)).kilitli);
}

TEST_F(Magaza, AnUnlockSurvivesARestartThoughTheSceneSaysLocked) {
  // Pays for one draw, with 1000 left over.
  g.store->setInt("Altın", 6000);
  g.open();
  g.show("skinlerPaneli");
  g.shop().RastgeleModelAc();
  const int acilan = g.store->getInt("SecilmişModel");
  // Skin 1 is owned anyway, so going on with it would test no unlock at all.
  ASSERT_NE(acilan, 1);
  // Puts skin 1 back in use, so that the click at the end has a choice to make.
  g.shop().SkinKullan(1);

  g.open();
  EXPECT_FALSE(g.kilit(skin(acilan)).kilitli) << "known before the panel opens";
  g.show("skinlerPaneli");
  EXPECT_FALSE(g.kilit(skin(acilan)).kilitli);
  EXPECT_EQ(g.kilit(skin(acilan)).orjinalGrafik->getComponent<engine::ui::Image>()->color, glm::vec4(1.0f));
  g.object(skin(acilan)).getComponent<engine::ui::Button>()->click();
  EXPECT_EQ(g.store->getInt("SecilmişModel"), acilan);
}

TEST_F(Magaza, EveryItemHasItsOwnTemplateDisplayAndPicture) {
  g.open();
  std::vector<std::string> resimler;
  for (int n = 1; n <= kSkinSayisi; ++n) {
    // Takes a skin whether it is locked or not, so nothing has to be unlocked first.
    g.shop().SkinKullan(n);
    ASSERT_NE(g.shop().oyuncu(), nullptr) << "skin " << n;
    EXPECT_EQ(g.shop().oyuncu()->oyuncuID, n);
    resimler.push_back(g.shop().BolumBitinceAcilanModelSprite(n));
  }
  for (int n = 1; n <= kBicakSayisi; ++n) {
    g.shop().BicakKullan(n);
    EXPECT_EQ(bicakIdsi(*g.shop().oyuncu()), n);
    resimler.push_back(g.shop().BolumBitinceAcilanBicakSprite(n));
  }
  // std::unique only drops equal neighbours, hence the sorting. Skins and knives share the list,
  // so a picture used by one of each is found as well.
  std::sort(resimler.begin(), resimler.end());
  EXPECT_EQ(std::unique(resimler.begin(), resimler.end()), resimler.end()) << "one picture each";
}

}  // namespace
}  // namespace game::test
