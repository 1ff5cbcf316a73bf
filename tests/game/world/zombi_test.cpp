/*
 * Takes the shipped ice blocks and zombies from frozen through cut, passed and chasing to a catch
 * or a death. Tests place the chef by hand and step the world by frames, because the gap on x
 * between chef and zombie decides waking, pace and attacks. Results are read from the shared
 * controller `yonetim`, from sound counts and from the trace. Chase tests start from
 * `yuruyenZombi`, which returns a zombie already out of its block.
 */
#include <algorithm>
#include <filesystem>

#include "engine/anim/animator.h"
#include "engine/physics/scene/physics_components.h"
#include "game/control/bolumler_yonetimi.h"
#include "game/control/kamera_takip.h"
#include "game/player/oyuncu.h"
#include "game/world/buz_kup.h"
#include "game/world/ekstra_puan.h"
#include "game/world/emoji.h"
#include "game/world/kup.h"
#include "game/world/zombi.h"
#include "tests/game/world/shipped_world.h"

namespace game::test {
namespace {

namespace fs = std::filesystem;

// The shipped ice blocks and zombies, with the effects a kill spawns.
class ZombiDunyasi : public ShippedWorld {
 protected:
  // A kill spawns from these three templates. The emoji and the blood are counted later under
  // `eklenecekler`, while the pop-up is looked for in the whole world.
  ZombiDunyasi() {
    yonetim->ekstraPuanPrefab = {resources->findTemplate("world/EkstraPuan")};
    yonetim->zombiEmojiPrefab = {resources->findTemplate("world/ZombiEmoji")};
    yonetim->kanPrefab = {resources->findTemplate("world/Kan")};
  }

  // `sablon` must name a template whose root carries a `BuzKup`, since both the template and the
  // component are dereferenced here.
  BuzKup& blok(const std::string& sablon = "world/BuzKup", glm::vec3 yer = {0, 0, 0}) {
    engine::GameObject& o =
        resources->instantiate(*world, *resources->findTemplate(sablon), nullptr, yer, glm::quat(1, 0, 0, 0));
    return *o.getComponent<BuzKup>();
  }
  // Goes through the block's own link, not its children, so it still finds the zombie once that
  // has walked out and hangs under `eklenecekler`.
  static Zombi& zombiOf(BuzKup& b) { return *b.zombi->getComponent<Zombi>(); }
  // Sets all three coordinates: the chef always lands at y 0 and z 3, and a freed zombie is
  // expected at that same z.
  void sefX(float x) { sef->gameObject().setPosition({x, 0, 3}); }
  // An ice block whose zombie has been cut awake and then passed: it walks.
  Zombi& yuruyenZombi() {
    // Must be stored before the zombie is freed: the first one to walk would otherwise start the
    // flip tutorial and set the time scale to 0.
    store->setString("Takla", "Gösterildi");
    BuzKup& b = blok();
    // Destroying one cube is enough to wake the zombie; the rest of the block may stay whole.
    b.kupler->child(0)->getComponent<Kup>()->YokEt();
    Zombi& z = zombiOf(b);
    // A lead of 15 is over the limit of 10, so the single frame below sets it free.
    sefX(z.gameObject().position().x + 15);
    frames(1);
    return z;
  }
  // Looks at direct children alone; a `T` nested deeper in a spawned object is not counted.
  template <class T>
  size_t eklenen() const {
    size_t n = 0;
    for (engine::GameObject* o : yonetim->eklenecekler->children()) n += o->getComponent<T>() ? 1 : 0;
    return n;
  }
};

// The pace is a staircase whose upper bounds belong to the lower step: a gap of 90 gives 0.9 and
// 90.5 gives 1, 60 gives 0.7 and 60.01 gives 0.8. From 5 down, negative gaps included, it stays at
// 0.1, so a zombie that has overtaken the chef still moves.
TEST(ZombiHizi, PaceFollowsTheChefsLead) {
  struct Durum {
    float fark;
    float carpan;
  };
  const Durum tablo[] = {{500, 1},   {90.5f, 1},   {90, 0.9f}, {71, 0.9f}, {70, 0.8f}, {60.01f, 0.8f},
                         {60, 0.7f}, {50, 0.6f},   {40, 0.5f}, {30, 0.4f}, {20, 0.3f}, {10.01f, 0.3f},
                         {10, 0.2f}, {5.5f, 0.2f}, {5, 0.1f},  {0, 0.1f},  {-40, 0.1f}};
  for (const Durum& d : tablo) EXPECT_FLOAT_EQ(Zombi::hizCarpani(d.fark), d.carpan) << "gap " << d.fark;
}

// The division is done in integers: 7 / 3 gives 2, and 2 / 3 gives 0, which leaves the frozen
// zombie with no size at all.
TEST_F(ZombiDunyasi, FrozenSizeIsAThirdOfTheSmallestRoundedDown) {
  const std::pair<int, float> tablo[] = {{7, 2}, {6, 2}, {9, 3}, {2, 0}, {1, 0}};
  for (const auto& [enKucuk, olcek] : tablo) {
    engine::GameObject& o = world->createObject("Zombi");
    auto& z = o.addComponent<Zombi>();
    z.minBuyukluk = enKucuk;
    world->initialise(o);
    z.ZombiMinumumBuyuklugundeGelsin();
    EXPECT_EQ(o.localScale(), glm::vec3(olcek)) << "min " << enKucuk;
  }
}

TEST_F(ZombiDunyasi, TheShippedBlocksHoldAFrozenZombieThatJoinsTheController) {
  for (const char* sablon : {"world/BuzKup", "world/BuzKupGostergeli"}) {
    SCOPED_TRACE(sablon);
    BuzKup& b = blok(sablon);
    ASSERT_TRUE(b.zombi);
    Zombi& z = zombiOf(b);
    EXPECT_EQ(z.zombino, b.rastgelezombi);
    EXPECT_EQ(z.gameObject().parent(), &b.gameObject());
    EXPECT_EQ(z.gameObject().localScale(), glm::vec3(static_cast<float>(z.minBuyukluk / 3)));
    EXPECT_GE(z.atakAnimasyonlari.size(), 2u);
    // Collider and gravity stay off while it is in the ice and come on when it is set free.
    EXPECT_FALSE(z.coll->enabled());
    EXPECT_FALSE(z.rb->useGravity);
    EXPECT_NE(std::find(yonetim->zombiler.begin(), yonetim->zombiler.end(), &z), yonetim->zombiler.end());
  }
}

TEST_F(ZombiDunyasi, AZombieWhoseBlockWasNeverCutNeverWakes) {
  BuzKup& b = blok();
  Zombi& z = zombiOf(b);
  // Far beyond the limit of 10, so the missing cut is all that holds it back: waking needs both
  // the cut and the lead.
  sefX(1000);
  frames(30);
  EXPECT_FALSE(z.zombiYurusun);
  EXPECT_EQ(z.gameObject().parent(), &b.gameObject());
  EXPECT_EQ(sesSayisi("buz_kirilma"), 0u);
}

// Cut, then passed by exactly 10 (still in the ice) and by a little more (out and walking), with
// and without the flip tutorial already seen.
TEST_F(ZombiDunyasi, TheChefMoreThanTenPastAWakeZombieSetsItFree) {
  // False has to come first, because the stored "Takla" stays in the store for whatever follows.
  for (const bool taklaGoruldu : {false, true}) {
    SCOPED_TRACE(taklaGoruldu ? "tutorial seen" : "first zombie ever");
    if (taklaGoruldu) store->setString("Takla", "Gösterildi");
    // The first pass ends with time stopped and the tutorial flag raised; both are undone here so
    // that the second starts from normal play.
    world->setTimeScale(1);
    yonetim->taklagosterimibasladi = false;
    const size_t sesler = sesSayisi("zombi");
    BuzKup& b = blok("world/BuzKupGostergeli", {taklaGoruldu ? 300.0f : 40.0f, 0, 0});
    Zombi& z = zombiOf(b);
    b.kupler->child(3)->getComponent<Kup>()->YokEt();
    EXPECT_TRUE(z.zombiCanli);

    const glm::vec3 icinde = z.gameObject().position();
    sefX(icinde.x + 10);
    frames(2);
    EXPECT_FALSE(z.zombiYurusun);

    sefX(icinde.x + 10.5f);
    frames(1);
    ASSERT_TRUE(z.zombiYurusun);
    EXPECT_EQ(world->time().timeScale, taklaGoruldu ? 1.0f : 0.0f);
    EXPECT_EQ(yonetim->taklagosterimibasladi, !taklaGoruldu);
    // One cube was cut, yet being passed marks them all as touched.
    for (engine::GameObject* k : b.kupler->children()) EXPECT_TRUE(k->getComponent<Kup>()->temasYapildi);
    EXPECT_FALSE(b.gosterge->activeSelf());
    EXPECT_EQ(z.gameObject().parent(), yonetim->eklenecekler.get());
    // Any size from the minimum up to, but not including, the maximum passes, so the check does
    // not depend on which one came up.
    const float olcek = z.gameObject().localScale().x;
    EXPECT_TRUE(olcek >= z.minBuyukluk && olcek < z.maxBuyukluk) << olcek;
    EXPECT_NEAR(z.gameObject().position().z, 3, 1e-5);
    EXPECT_NEAR(glm::length(z.gameObject().forward() - glm::vec3(1, 0, 0)), 0, 1e-5);
    EXPECT_TRUE(z.coll->enabled());
    EXPECT_TRUE(z.rb->useGravity);
    EXPECT_EQ(sesSayisi("zombi"), sesler + 1);
    // In the first pass this frame runs at time scale 0, so the pose has to change even while time
    // stands still.
    frames(1);
    EXPECT_NE(z.zombiAnimator->currentState(), "Donuk");  // out of its pose in the ice
  }
}

// Where no touch could end the tutorial, a zombie must not start it: the game would stand still
// for good. During the tutorial's slow flip the chef takes no touch; on other levels he has none.
TEST_F(ZombiDunyasi, NoTutorialWhereTheChefCouldNotEndIt) {
  struct Durum {
    const char* ad;
    bool gosterimde;
    BolumTurleri tur;
  };
  for (const Durum d :
       {Durum{"slow flip", true, BolumTurleri::Normal}, Durum{"boss level", false, BolumTurleri::Boss}}) {
    SCOPED_TRACE(d.ad);
    yonetim->taklagosterimibasladi = d.gosterimde;
    yonetim->bolumturu = d.tur;
    // 0.3 differs from both 0 and 1, so a tutorial stopping time and a reset to normal speed would
    // both show.
    world->setTimeScale(0.3f);
    BuzKup& b = blok();
    b.kupler->child(0)->getComponent<Kup>()->YokEt();
    sefX(b.gameObject().position().x + 20);
    frames(1);
    EXPECT_TRUE(zombiOf(b).zombiYurusun);
    EXPECT_FLOAT_EQ(world->time().timeScale, 0.3f);
    EXPECT_EQ(yonetim->taklagosterimibasladi, d.gosterimde);
  }
}

TEST_F(ZombiDunyasi, AWalkingZombieMovesAtThePaceOfTheGapEvenAhead) {
  Zombi& z = yuruyenZombi();
  struct Durum {
    float fark;
    float hiz;  // units per second
  };
  // The speeds are 45 times the factor for the gap: 95 gives 1 and 45 units, 45 gives 0.6 and 27,
  // -30 gives 0.1 and 4.5. Sixty frames make one second, so the distance covered equals the speed.
  for (const Durum d : {Durum{95, 45}, Durum{45, 27}, Durum{-30, 4.5f}}) {
    const float x0 = z.gameObject().position().x;
    for (int i = 0; i < 60; ++i) {
      // The chef is moved along before each frame to hold the gap; if he stood still it would
      // shrink and the pace would drop midway.
      sefX(z.gameObject().position().x + d.fark);
      frames(1);
    }
    EXPECT_NEAR(z.gameObject().position().x - x0, d.hiz, 0.5f) << "gap " << d.fark;
  }
}

TEST_F(ZombiDunyasi, CloseBehindItScreamsAttacksAndGrowlsEveryTwoSeconds) {
  Zombi& z = yuruyenZombi();
  // Counted after the release, which plays a "zombi" sound of its own. In 3 s the growl is due at
  // 2 s and not again until 4 s, hence exactly one more.
  const size_t hirlama = sesSayisi("zombi");
  // Held 15 behind for 3 s: a growl once 2 s have passed; the scream is asked every frame.
  bool saldirdi = false;
  for (int i = 0; i < 180; ++i) {
    sefX(z.gameObject().position().x + 15);
    frames(1);
    const std::string& durum = z.zombiAnimator->currentState();
    // Gathered over all frames, since an attack may be over before the loop ends.
    saldirdi |= durum == "Atak" || durum == "Isirik" || durum == "Tirmala";
  }
  EXPECT_EQ(sesSayisi("zombi"), hirlama + 1);
  EXPECT_GE(sesSayisi("ciglik_erkek"), 1u);
  EXPECT_TRUE(saldirdi);
}

TEST_F(ZombiDunyasi, OnlyALiveZombieCatchesAChefWithoutAKnife) {
  struct Durum {
    bool bicakli;
    bool canli;
    bool yakalar;
  };
  for (const Durum d : {Durum{true, true, false}, Durum{false, false, false}, Durum{false, true, true}}) {
    SCOPED_TRACE(::testing::Message() << "knife " << d.bicakli << " alive " << d.canli);
    // The flag belongs to the controller all three cases share, so one catch would spoil the next
    // case.
    yonetim->oyunBitti = false;
    engine::GameObject* bicak = d.bicakli ? &world->createObject("Bicak") : nullptr;
    sef->aktifBicak = bicak;
    BuzKup& b = blok();
    Zombi& z = zombiOf(b);
    z.zombiCanli = d.canli;
    // The contact is handed over directly, so the outcome rests on the knife and on `zombiCanli`
    // alone.
    z.onCollisionEnter(engine::Collision{&sef->gameObject()});
    EXPECT_EQ(yonetim->oyunBitti, d.yakalar);
  }
  EXPECT_EQ(events("capture").size(), 1u);
}

TEST_F(ZombiDunyasi, AKnifeKillGivesPopUpGoldEmojiAndBloodOnce) {
  Zombi& z = yuruyenZombi();
  const int altin = yonetim->kazanilanAltin;
  z.ZombiBicakIleOlsun();
  // The second kill must change nothing: 10 gold and not 20, one emoji, one blood, one cutting
  // sound.
  z.ZombiBicakIleOlsun();
  EXPECT_FALSE(z.zombiCanli);
  EXPECT_EQ(yonetim->kazanilanAltin, altin + 10);
  EXPECT_NE(world->findObjectOfType<EkstraPuan>(), nullptr);
  EXPECT_EQ(eklenen<ZombiEmoji>(), 1u);
  const auto kan = std::count_if(yonetim->eklenecekler->children().begin(), yonetim->eklenecekler->children().end(),
                                 [](const engine::GameObject* o) { return o->name() == "Kan"; });
  EXPECT_EQ(kan, 1);
  EXPECT_EQ(sesSayisi("zombi_kesilme"), 1u);
  frames(1);
  EXPECT_EQ(z.zombiAnimator->currentState(), "BicaklaOl");
  EXPECT_FALSE(z.coll);

  // A `Ref` turns false when its object is destroyed, while `z` must not be touched after that.
  // With the frame above, 241 frames (about 4 s) leave the body lying; 61 more bring it past 5 s
  // and it is gone.
  engine::Ref<Zombi> kalan(&z);
  frames(4 * 60);
  EXPECT_TRUE(kalan);
  frames(61);
  EXPECT_FALSE(kalan);
  EXPECT_TRUE(yonetim->zombiler.empty());
}

TEST_F(ZombiDunyasi, ShatteringTheBlockKillsTheZombieInTheIce) {
  BuzKup& b = blok();
  Zombi& z = zombiOf(b);
  b.Patlat();
  frames(1);
  EXPECT_EQ(z.zombiAnimator->currentState(), "Ol");
  // Though it dies in the ice, it has left its frozen third and has a full size.
  const float olcek = z.gameObject().localScale().x;
  EXPECT_TRUE(olcek >= z.minBuyukluk && olcek < z.maxBuyukluk) << olcek;
  sefX(1000);
  frames(30);
  EXPECT_FALSE(z.zombiYurusun);
  EXPECT_EQ(yonetim->kazanilanAltin, 0);  // the block's score is the chef's to give
}

TEST_F(ZombiDunyasi, AZombieFallenBelowMinusHundredIsRemoved) {
  Zombi& z = yuruyenZombi();
  engine::Ref<Zombi> ref(&z);
  const glm::vec3 p = z.gameObject().position();
  z.gameObject().setPosition({p.x, -99, p.z});
  frames(2);
  ASSERT_TRUE(ref);
  // The limit is tried from both sides, -99 and -100.5, with x unchanged so that the height alone
  // differs.
  z.gameObject().setPosition({p.x, -100.5f, p.z});
  frames(2);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(yonetim->zombiler.empty());
}

TEST_F(ZombiDunyasi, ACaptureFreezesTheWalkersAndAContinueSendsThem20Back) {
  Zombi& yuruyen = yuruyenZombi();
  Zombi& donuk = zombiOf(blok("world/BuzKup", {40, 0, 0}));
  sef->bolumlerYonetimi = yonetim;
  sef->ZombilerDonsun();
  EXPECT_TRUE(yuruyen.rb->isKinematic);
  EXPECT_FALSE(yuruyen.zombiAnimator->enabled());
  EXPECT_TRUE(donuk.zombiAnimator->enabled()) << "a zombie still in its ice is left alone";
  const float x = yuruyen.gameObject().position().x;
  // Moves the walker 20 back on x and undoes the freeze in the same call; the one in the ice keeps
  // its place at 40.
  sef->ZombileriGeriCek();
  EXPECT_FLOAT_EQ(yuruyen.gameObject().position().x, x - 20);
  EXPECT_FALSE(yuruyen.rb->isKinematic);
  EXPECT_TRUE(yuruyen.zombiAnimator->enabled());
  EXPECT_FLOAT_EQ(donuk.gameObject().position().x, 40);
}

// The camera shows more of the course while a zombie chases, and no more the step the last one dies.
TEST_F(ZombiDunyasi, TheCameraPullsBackWhileAZombieChases) {
  engine::GameObject& kamera = world->createObject("Kamera");
  yonetim->kamera = &kamera.addComponent<KameraTakip>();
  world->initialise(kamera);
  yonetim->oyuncu = sef;
  yonetim->bitiskameragerialindi = true;  // the finish's pull-back is not what this is about
  Zombi& z = yuruyenZombi();
  const glm::vec3 once = yonetim->kamera->offset;
  // Called directly, not through `frames`, so that exactly one step lies between the checks.
  yonetim->fixedUpdate();
  EXPECT_EQ(yonetim->kamera->offset, once - yonetim->zombiKameraGeri);
  yonetim->fixedUpdate();
  EXPECT_EQ(yonetim->kamera->offset, once - yonetim->zombiKameraGeri) << "pulled back once";
  // The body stays in the world for seconds after this, so the camera must go by living chasers,
  // not by zombies present.
  z.ZombiBicakIleOlsun();
  yonetim->fixedUpdate();
  EXPECT_EQ(yonetim->kamera->offset, once);
}

}  // namespace
}  // namespace game::test
