#include <filesystem>

#include "engine/anim/animator.h"
#include "engine/physics/scene/physics_components.h"
#include "game/control/bolumler_yonetimi.h"
#include "game/control/kamera_takip.h"
#include "game/control/zemin_blok.h"
#include "game/player/bicak.h"
#include "game/player/oyuncu.h"
#include "game/ui/ui_yonetimi.h"
#include "game/world/boss_canavar.h"
#include "tests/game/world/shipped_world.h"

namespace game::test {
namespace {

namespace fs = std::filesystem;

// The shipped monster on a boss level, with a life bar and a camera.
class CanavarDunyasi : public ShippedWorld {
 protected:
  CanavarDunyasi() {
    yonetim->bolumturu = BolumTurleri::Boss;
    engine::GameObject& u = world->createObject("UIYonetimi");
    yonetim->uiYonetimi = &u.addComponent<UIYonetimi>();
    yonetim->uiYonetimi->setEnabled(false);
    world->initialise(u);
    engine::GameObject& k = world->createObject("Kamera");
    yonetim->kamera = &k.addComponent<KameraTakip>();
    world->initialise(k);
    sef->bolumlerYonetimi = yonetim;

    canavar = yeniCanavar();
    canavar->canAdedi = 2;
  }

  BossCanavar* yeniCanavar() {
    engine::GameObject& o = resources->instantiate(*world, *resources->findTemplate("world/Canavar1"), nullptr,
                                                   {-40, 0, 0}, glm::quat(1, 0, 0, 0));
    auto* c = o.getComponent<BossCanavar>();
    yonetim->canavar = c;
    return c;
  }
  float x() const { return canavar->gameObject().position().x; }
  void sefX(float v) { sef->gameObject().setPosition({v, 0, 0}); }
  // Ends the show and holds the chef `fark` ahead of the monster for `n` frames.
  void kovala(float fark, int n) {
    for (int i = 0; i < n; ++i) {
      sefX(x() + fark);
      frames(1);
    }
  }
  const std::string& durum() const { return canavar->animator->currentState(); }

  BossCanavar* canavar = nullptr;
};

TEST(CanavarHizi, PaceFollowsTheChefsLeadDownToTwenty) {
  const std::pair<float, float> tablo[] = {{500, 1},   {90.5f, 1}, {90, 0.9f},    {70, 0.8f}, {60, 0.7f}, {50, 0.6f},
                                           {40, 0.5f}, {30, 0.4f}, {20.5f, 0.4f}, {20, 0},    {0, 0},     {-40, 0}};
  for (const auto& [fark, carpan] : tablo) EXPECT_FLOAT_EQ(BossCanavar::hizCarpani(fark), carpan) << "gap " << fark;
}

TEST_F(CanavarDunyasi, TheTemplateRoarsItsNameThenATouchStartsTheChaseOnce) {
  ASSERT_TRUE(canavar->animator && canavar->rb && canavar->coll && canavar->canavarAdi);
  EXPECT_GE(canavar->atakAnimasyonlari.size(), 2u);
  for (const std::string& t : canavar->atakAnimasyonlari) EXPECT_GE(canavar->animator->parameterId(t), 0) << t;
  EXPECT_TRUE(canavar->sessure >= 4 && canavar->sessure <= 7);

  canavar->CanavarShowBasladi();
  frames(1);
  EXPECT_EQ(sesSayisi("canavar_kukreme"), 1u);
  EXPECT_TRUE(canavar->canavarAdi->activeSelf());
  EXPECT_FALSE(canavar->showbitti);
  EXPECT_EQ(durum(), "Kukreme");

  world->setTimeScale(0.3f);
  canavar->ShowBitti();  // the first touch
  EXPECT_TRUE(canavar->showbitti && canavar->yuru);
  EXPECT_EQ(canavar->kalanCanAdedi, 2);
  EXPECT_FLOAT_EQ(world->time().timeScale, 1);
  EXPECT_FALSE(canavar->canavarAdi->activeSelf());
  EXPECT_TRUE(yonetim->kamera->takip);
  frames(1);
  EXPECT_EQ(durum(), "Yuru");

  // A life lost before the show's own time is up stays lost.
  canavar->CanavarBicakIleOlsun();
  frames(4 * 60);
  EXPECT_EQ(canavar->kalanCanAdedi, 1);
}

TEST_F(CanavarDunyasi, ItWalksAtThePaceOfTheGapAndNeverBackwards) {
  canavar->ShowBitti();
  struct Durum {
    float fark;
    float hiz;  // units per second
  };
  for (const Durum d : {Durum{95, 45}, Durum{45, 27}, Durum{15, 15.75f}, Durum{1, 0}, Durum{-30, 0}}) {
    const float x0 = x();
    kovala(d.fark, 60);
    EXPECT_NEAR(x() - x0, d.hiz, 0.5f) << "gap " << d.fark;
  }
}

// Close behind it attacks at once, then no sooner than its attack time; each blow's landing shakes
// the camera and smashes the floor through the level controller.
TEST_F(CanavarDunyasi, CloseBehindItStrikesAndEveryBlowSmashesTheFloor) {
  canavar->ShowBitti();
  kovala(15, 1);
  EXPECT_EQ(sesSayisi("ciglik_erkek"), 1u) << "the chef screams at the first blow";
  const int saniye = 6;
  kovala(15, saniye * 60);
  const size_t darbeler = sesSayisi("canavar_atak");
  EXPECT_GE(darbeler, 2u);
  EXPECT_LE(darbeler, static_cast<size_t>(saniye / canavar->ataksuresi) + 1);
  EXPECT_GE(sesSayisi("canavar_bagirma"), 1u) << "it roars now and then while it walks";

  yonetim->oyunBitti = true;
  const size_t once = sesSayisi("canavar_atak");
  canavar->BlokKir();
  EXPECT_EQ(sesSayisi("canavar_atak"), once) << "no smash once the attempt is over";
}

// The life bar climbs by a share of the lives per hit; a hit with lives left throws the monster
// back 20, the last one kills it: slow motion, then the level won with 500 gold.
TEST_F(CanavarDunyasi, EveryHitCostsALifeAndTheLastWinsTheLevelInSlowMotion) {
  for (const int canlar : {1, 3}) {
    SCOPED_TRACE(canlar);
    world->setTimeScale(1);
    yonetim->oyunBitti = false;
    yonetim->kazanilanAltin = 0;
    canavar = yeniCanavar();
    canavar->canAdedi = canlar;
    canavar->ShowBitti();
    EXPECT_FLOAT_EQ(yonetim->uiYonetimi->SliderDegeri(), 0);
    for (int vurus = 1; vurus < canlar; ++vurus) {
      const float x0 = x();
      canavar->CanavarBicakIleOlsun();
      EXPECT_FLOAT_EQ(yonetim->uiYonetimi->SliderDegeri(), static_cast<float>(vurus) / static_cast<float>(canlar));
      EXPECT_FLOAT_EQ(x(), x0 - 20);
      EXPECT_TRUE(canavar->yuru);
      frames(2);
      EXPECT_EQ(durum(), "Vuruldu");
      frames(15);
      EXPECT_EQ(durum(), "Yuru");
    }
    canavar->CanavarBicakIleOlsun();
    canavar->CanavarBicakIleOlsun();  // the dying monster takes no second death
    EXPECT_FLOAT_EQ(yonetim->uiYonetimi->SliderDegeri(), 1);
    EXPECT_EQ(canavar->kalanCanAdedi, 0);
    EXPECT_FALSE(canavar->yuru);
    EXPECT_TRUE(canavar->rb->isKinematic);
    EXPECT_FALSE(yonetim->kamera->takip);
    EXPECT_FLOAT_EQ(world->time().timeScale, 0.3f);
    const size_t bitisler = events("finish").size();
    frames(190);  // 0.95 s of game time
    EXPECT_EQ(events("finish").size(), bitisler);
    EXPECT_EQ(durum(), "Ol");
    frames(20);
    EXPECT_EQ(events("finish").size(), bitisler + 1);
    EXPECT_FLOAT_EQ(world->time().timeScale, 1);
    EXPECT_EQ(yonetim->kazanilanAltin, 500);
  }
}

TEST_F(CanavarDunyasi, AChefWhoLostWhileItDiedIsNotGivenTheWin) {
  canavar->canAdedi = 1;
  canavar->ShowBitti();
  canavar->CanavarBicakIleOlsun();
  canavar->onCollisionEnter(engine::Collision{&sef->gameObject()});
  EXPECT_TRUE(events("capture").empty()) << "a falling corpse catches nobody";
  yonetim->OyuncuOldu(false);  // he fell into a hole meanwhile
  frames(4 * 60);
  EXPECT_TRUE(events("finish").empty());
  EXPECT_FLOAT_EQ(world->time().timeScale, 1);
}

// Touching catches him, knife or not; a continue sends it 30 back, walking and dynamic again.
TEST_F(CanavarDunyasi, TouchingCatchesTheChefAndAContinueSendsIt30Back) {
  canavar->ShowBitti();
  sef->aktifBicak = &world->createObject("Bicak");
  sef->durum = OyuncuDurumlari::TaklaAtiyor;
  canavar->onCollisionEnter(engine::Collision{&sef->gameObject()});
  EXPECT_EQ(events("capture").size(), 1u);
  EXPECT_TRUE(yonetim->oyunBitti);
  EXPECT_FALSE(canavar->yuru);
  EXPECT_TRUE(canavar->rb->isKinematic);
  frames(2);
  EXPECT_EQ(durum(), "Bekle");

  yonetim->oyunBitti = false;
  const float x0 = x();
  canavar->CanavarDevam();
  EXPECT_FLOAT_EQ(x(), x0 - 30);
  EXPECT_TRUE(canavar->yuru);
  EXPECT_FALSE(canavar->rb->isKinematic);
  frames(2);
  EXPECT_EQ(durum(), "Yuru");
}

TEST_F(CanavarDunyasi, ItRemembersTheLastFloorBlockItTouched) {
  engine::GameObject& blok = world->createObject("Blok");
  blok.addComponent<ZeminBlok>().id = 7;
  engine::GameObject& parca = world->createObject("Parca");
  parca.setParent(&blok, false);
  world->initialise(blok);
  canavar->onCollisionEnter(engine::Collision{&parca});
  EXPECT_EQ(canavar->id, 7);
  EXPECT_TRUE(events("capture").empty());
}

// Only a flip with a sharp knife hurts it, and once per flip.
TEST_F(CanavarDunyasi, TheKnifeHitsItOnlyInAFlipAndOncePerFlip) {
  canavar->canAdedi = 3;
  canavar->ShowBitti();
  engine::GameObject& b = world->createObject("Bicak");
  Bicak& bicak = b.addComponent<Bicak>();
  world->initialise(b);
  sef->aktifBicak = &b;
  const engine::Collision temas{&canavar->gameObject()};
  for (const auto d : {OyuncuDurumlari::Bicakta, OyuncuDurumlari::SagaYatiyor}) {
    sef->durum = d;
    sef->BicakCanavaraCarpti(temas);
  }
  EXPECT_EQ(canavar->kalanCanAdedi, 3);
  sef->durum = OyuncuDurumlari::TaklaAtiyor;
  sef->BicakCanavaraCarpti(temas);
  sef->BicakCanavaraCarpti(temas);
  EXPECT_EQ(canavar->kalanCanAdedi, 2);
  EXPECT_FALSE(bicak.keskin);
}

}  // namespace
}  // namespace game::test
