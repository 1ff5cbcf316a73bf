// The daily bonus, its chest and gold scale, and the notification manager, in a world of their
// own: the shipped chest and texts, a clock that moves with the frames.
#include <chrono>
#include <ostream>
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/time/local_zone.h"
#include "engine/time/stored_time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/services/bildirim_yonetimi.h"
#include "game/services/reklam_yonetimi.h"
#include "game/ui/gunluk_bonus.h"
#include "game/ui/puan_skala.h"
#include "game/ui/sandik.h"
#include "tests/game/ui/bonus_dunyasi.h"

namespace game::test {
namespace {

using namespace std::chrono_literals;
using engine::Ticks;

// ---------------------------------------------------------------------------------------------
// The countdown's text

struct Kalan {
  const char* ad;
  Ticks kalan;
  const char* yazi;  // empty: the bonus is ready
};

// GoogleTest finds this by the argument's type and prints the case's name in place of its raw
// bytes.
void PrintTo(const Kalan& k, std::ostream* os) { *os << k.ad; }

class KalanYazisi : public ::testing::TestWithParam<Kalan> {};

TEST_P(KalanYazisi, ShowsHoursMinutesAndSecondsWithTheWholeDaysDropped) {
  // Room for the eight characters of "23:59:59" and more; it outlives the comparison in case the
  // result points into it.
  char yer[16];
  EXPECT_EQ(GunlukBonus::kalanYazisi(GetParam().kalan, yer), GetParam().yazi);
}

// 25 h less 16 ms is one day and 59 min 59.984 s: the day is dropped and the fraction cut, which
// leaves "00:59:59". Half a second still reads "00:00:00", while zero and less give the empty
// text, so readiness hangs on the time left and not on the digits shown.
INSTANTIATE_TEST_SUITE_P(Kalanlar, KalanYazisi,
                         ::testing::Values(Kalan{"JustClaimed", Ticks{24h} - Ticks{16ms}, "23:59:59"},
                                           Kalan{"TwentyFiveHours", Ticks{25h} - Ticks{16ms}, "00:59:59"},
                                           Kalan{"DaysAndMore", Ticks{72h + 1h + 2min + 3s}, "01:02:03"},
                                           Kalan{"UnderASecond", Ticks{500ms}, "00:00:00"},
                                           Kalan{"Nothing", Ticks{0}, ""}, Kalan{"Past", -Ticks{5s}, ""}),
                         [](const auto& info) { return std::string(info.param.ad); });

// ---------------------------------------------------------------------------------------------
// The stored moment across pause and resume

class GunlukBonusZamani : public ::testing::Test {
 protected:
  // The text is set up first and handed over before the bonus is initialised, so the bonus has
  // somewhere to write from its first frame, which runs here.
  GunlukBonusZamani() {
    engine::GameObject& yazi = d.world.createObject("gunlukBonusSayacYazi");
    sayac = &yazi.addComponent<engine::ui::Text>();
    d.world.initialise(yazi);
    engine::GameObject& o = d.world.createObject("GunlukBonus");
    bonus = &o.addComponent<GunlukBonus>();
    bonus->sayacYazi = sayac;
    d.world.initialise(o);
    d.kare();
  }

  // What "ZamanSayacı" holds, as the moment it stands for.
  engine::DateTime kayitli() const {
    // A missing key comes back as a default DateTime, which matches no moment used in these tests.
    // Turning the value to universal time lets it be compared with the clock.
    const auto t = engine::readTime(d.store, "ZamanSayacı", d.zone);
    return t ? engine::toUniversal(*t, d.zone) : engine::DateTime{};
  }
  engine::DateTime simdi() const { return d.clock.now(); }

  BonusDunyasi d;
  engine::ui::Text* sayac = nullptr;
  GunlukBonus* bonus = nullptr;
};

TEST_F(GunlukBonusZamani, AFreshInstallIsReadyAndStoresTheMomentOnPauseAsALocalTime) {
  EXPECT_TRUE(bonus->bonushazir);
  EXPECT_EQ(sayac->text(), "READY");
  // Starting alone writes nothing, so the value read below can only come from the pause.
  EXPECT_FALSE(d.store.hasKey("ZamanSayacı"));

  const engine::DateTime hazir = bonus->zamanlayici;
  d.world.sendPause(true);
  // The form of a local time: its universal ticks with the top bit set.
  const std::string yazi = d.store.getString("ZamanSayacı");
  ASSERT_FALSE(yazi.empty());
  // Read as a signed number, a value with its top bit set is negative, hence the minus sign in the
  // text.
  EXPECT_EQ(yazi.front(), '-');
  EXPECT_EQ(kayitli().ticks(), hazir.ticks());
}

// The first pause writes the key, and removing it before the resume leaves nothing to read back.
// Time moves only at the source, with no frame in between.
TEST_F(GunlukBonusZamani, ResumingWithTheKeyRemovedMakesTheBonusReadyADayAfterTheResume) {
  d.world.sendPause(true);
  ASSERT_TRUE(d.store.hasKey("ZamanSayacı"));
  d.store.deleteKey("ZamanSayacı");
  d.source.advance(Ticks{10min});
  d.world.sendPause(false);
  // Exact to the tick, because no frame has run since the resume.
  EXPECT_EQ(bonus->zamanlayici.ticks(), (simdi() + Ticks{24h}).ticks());
  d.kare();
  EXPECT_FALSE(bonus->bonushazir);
  // One frame later 23 h 59 min 59.98 s are left, and the fraction is cut.
  EXPECT_EQ(sayac->text(), "23:59:59");
}

TEST_F(GunlukBonusZamani, ResumingReadsTheStoredMomentBack) {
  // A claim stores the next bonus a day ahead at once.
  bonus->GunlukBonusKullanildi();
  // The key is checked before any pause, so it is the claim itself that stored it.
  EXPECT_EQ(kayitli().ticks(), (simdi() + Ticks{24h}).ticks());
  const engine::DateTime sonraki = bonus->zamanlayici;
  d.world.sendPause(true);
  d.source.advance(Ticks{2h});
  d.world.sendPause(false);
  // An unchanged moment shows that the resume took the stored value and did not start a new day.
  EXPECT_EQ(bonus->zamanlayici.ticks(), sonraki.ticks());
  d.kare();
  // 24 h less the two hours away and one frame is 21:59:59.98. Only the hour is compared, so a
  // frame more or less does not matter.
  EXPECT_EQ(sayac->text().substr(0, 3), "21:");
}

TEST_F(GunlukBonusZamani, QuittingStoresTheMoment) {
  // Set by hand and not yet stored, so only the quit can have written it.
  bonus->zamanlayici = simdi() + Ticks{3h};
  d.world.sendQuit();
  EXPECT_EQ(kayitli().ticks(), bonus->zamanlayici.ticks());
}

// ---------------------------------------------------------------------------------------------
// The chest and its gold scale

class SandikVeSkala : public ::testing::Test {
 protected:
  SandikVeSkala() {
    sandikNesnesi = &d.kur("ui/Sandik");
    sandik = sandikNesnesi->getComponent<Sandik>();
    engine::GameObject& skalaNesnesi = d.world.createObject("puanSkala");
    skala = &skalaNesnesi.addComponent<PuanSkala>();
    // The scale gets its chest before it is initialised, so the link is there from its start.
    skala->sandik = sandikNesnesi;
    d.world.initialise(skalaNesnesi);
    d.kare();
  }

  // True only when every glitter is on, and false for an empty list. False therefore means that at
  // least one is off, not that all are.
  bool parliyor() const {
    for (const auto& p : sandik->sandikIcPariltilar) {
      if (!p || !p->activeSelf()) return false;
    }
    return !sandik->sandikIcPariltilar.empty();
  }

  BonusDunyasi d;
  engine::GameObject* sandikNesnesi = nullptr;
  Sandik* sandik = nullptr;
  PuanSkala* skala = nullptr;
};

TEST_F(SandikVeSkala, TheShippedChestStartsClosedAndDark) {
  ASSERT_NE(sandik, nullptr);
  ASSERT_TRUE(sandik->sandikAnimator);
  EXPECT_EQ(sandik->sandikAnimator->currentState(), "Kapali");
  EXPECT_EQ(sandik->sandikIcPariltilar.size(), 2u);
  // Each glitter is checked by itself, since parliyor() would already be false with one of them
  // dark.
  for (const auto& p : sandik->sandikIcPariltilar) {
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->activeSelf());
  }
}

struct SkalaDegeri {
  int puan;
  const char* yazi;
  // A tenth of puan with the remainder cut: 150 gives 15 and 95 gives 9.
  int paraAdet;
};

void PrintTo(const SkalaDegeri& c, std::ostream* os) { *os << c.puan; }

// WithParamInterface adds the parameter to a fixture that plain TEST_F tests use as well;
// TestWithParam would bring in a second Test base.
class SkalaDegerleri : public SandikVeSkala, public ::testing::WithParamInterface<SkalaDegeri> {};

TEST_P(SkalaDegerleri, AWatchedVideoOpensTheChestForTheCoinsOfTheValueAndItStaysOpen) {
  const SkalaDegeri& c = GetParam();
  engine::GameObject& yazi = d.world.createObject("bonusPuanYazi");
  auto& metin = yazi.addComponent<engine::ui::Text>();
  d.world.initialise(yazi);
  skala->puanYazi = &metin;

  skala->PuanGuncelle(c.puan);
  EXPECT_EQ(metin.text(), c.yazi);
  // Called directly, as if the advert had reported its end, so no advert has to run.
  skala->VideoSonunaKadarIzlendi();
  EXPECT_EQ(sandik->paraAdet, c.paraAdet);
  // The value follows the coins and not the points: 95 points make 9 coins worth 90.
  EXPECT_EQ(sandik->paraDeger, c.paraAdet * 10);
  EXPECT_FALSE(sandik->durum);

  d.bekle(0.75);  // the coins come 0.7 s after the lid goes up
  EXPECT_TRUE(parliyor());
  // A chest that closes goes dark 1.4 s after the coins, about 2.1 s from its opening. At 3.75 s
  // that moment is long past, so light here means the chest was left open.
  d.bekle(3);
  EXPECT_EQ(sandik->sandikAnimator->currentState(), "Acik");
  EXPECT_TRUE(parliyor());
}

INSTANTIATE_TEST_SUITE_P(Degerler, SkalaDegerleri,
                         ::testing::Values(SkalaDegeri{150, "+150", 15}, SkalaDegeri{95, "+95", 9}),
                         [](const auto& info) { return std::to_string(info.param.puan); });

// Counted from the opening, the waits end at 0.2, 0.75, 2.05, 2.2 and 3.2 s. They fall on both
// sides of the two moments that matter, the coins at 0.7 s and the closing at 2.1 s, with at least
// 0.05 s or three frames to spare. Changing one wait shifts all the later checks.
TEST_F(SandikVeSkala, AChestAskedToCloseShutsItsLidAndGoesDark1_4SecondsAfterTheCoins) {
  sandik->SandikAcilsin(30, true);
  d.bekle(0.2);
  EXPECT_EQ(sandik->sandikAnimator->currentState(), "Acil");
  d.bekle(0.55);
  EXPECT_TRUE(parliyor());
  d.bekle(1.3);
  EXPECT_TRUE(parliyor());
  d.bekle(0.15);
  EXPECT_FALSE(parliyor());
  EXPECT_EQ(sandik->sandikAnimator->currentState(), "Kapan");
  d.bekle(1);
  EXPECT_EQ(sandik->sandikAnimator->currentState(), "Kapali");
}

TEST_F(SandikVeSkala, AScaleTakesOnePressPerShowingAndFadesOutWhateverTheVideosEnd) {
  engine::GameObject& ebeveyn = d.world.createObject("paraSkalasi");
  ebeveyn.addComponent<engine::ui::Image>();
  auto& panel = ebeveyn.addComponent<engine::anim::Animator>();
  d.world.initialise(ebeveyn);
  panel.setController(d.animations.controller("BonusSkalaPaneli"));
  // The scale is given no pointer to the panel's animator; being its child is the only link
  // between them here.
  skala->gameObject().setParent(&ebeveyn, false);
  engine::GameObject& devam = d.world.createObject("devamPanel");
  d.world.initialise(devam);
  skala->devamPanel = &devam;
  // Hidden at first, so that its showing at the end is the scale's doing.
  devam.setActive(false);
  d.ads->setRewardedReady(true);
  engine::GameObject& reklam = d.world.createObject("ReklamYonetimi");
  reklam.addComponent<ReklamYonetimi>();
  d.world.initialise(reklam);
  // The panel is brought in and given half a second before the press, so the fade starts from a
  // panel already on show.
  panel.setTrigger("Görün");
  d.bekle(0.5);

  // The second press must change nothing: the first sets puanvertiklandi, and the trace below has
  // to show a single advert.
  skala->PuanVer();
  skala->PuanVer();
  EXPECT_TRUE(skala->puanvertiklandi);
  int gosterilen = 0;
  // The comparison adds 1 for a matching event and 0 for the others.
  for (const auto& e : d.olaylar("ad")) gosterilen += e["op"] == "rewarded_show";
  EXPECT_EQ(gosterilen, 1);

  // A video not watched to its end brings no coins, yet the panel still fades. The next panel is
  // still hidden after 0.55 s, while the fade runs, and is on show by 1.55 s.
  skala->VideoIzlenmedi();
  EXPECT_EQ(sandik->paraAdet, 0);
  d.bekle(0.55);
  EXPECT_EQ(panel.currentState(), "Kaybol");
  EXPECT_FALSE(devam.activeSelf());
  d.bekle(1);
  EXPECT_TRUE(devam.activeSelf());
}

// ---------------------------------------------------------------------------------------------
// Notifications

class Bildirimler : public ::testing::Test {
 protected:
  // The lists are filled before initialise(), so the manager has them when it starts. The
  // reference is to a component the world owns; it must not be used once its object is gone, as
  // happens to a second manager.
  BildirimYonetimi& yonetici(std::vector<std::string> basliklar, std::vector<std::string> mesajlar,
                             const std::string& ad = "BildirimYonetimi") {
    engine::GameObject& o = d.world.createObject(ad);
    auto& b = o.addComponent<BildirimYonetimi>();
    b.basliklar = std::move(basliklar);
    b.mesajlar = std::move(mesajlar);
    d.world.initialise(o);
    return b;
  }

  BonusDunyasi d;
};

TEST_F(Bildirimler, AtStartOldOnesAreClearedAndADailyReminderIsScheduledADayAhead) {
  // With one title and one message there is nothing to draw, so the texts below are certain. The
  // lists hold keys, and the shipped table turns them into the words shown.
  BildirimYonetimi& b = yonetici({"hatirlatmaBaslik1"}, {"hatirlatmaMetni2"});
  d.kare();
  const auto& k = d.bildirimler.kayitlar;
  // The order matters: cancelling after the send would wipe out the new reminder.
  ASSERT_EQ(k.size(), 3u);
  EXPECT_EQ(k[0].islem, "cancel");
  EXPECT_EQ(k[1].islem, "channel");
  EXPECT_EQ(k[1].kanal.id, "Bildirim Kanalı");
  EXPECT_EQ(k[1].kanal.name, "Korvalen Notifications");
  EXPECT_EQ(k[1].kanal.description, "Korvalen Daily Notifications");
  ASSERT_EQ(k[2].islem, "send");
  const platform::Notification& n = k[2].bildirim;
  EXPECT_EQ(n.title, "Your chef misses you!");
  EXPECT_EQ(n.text, "Slice a few boxes and grab your daily gold.");
  EXPECT_EQ(n.channel, "Bildirim Kanalı");
  EXPECT_EQ(n.delaySeconds, 86400);
  EXPECT_EQ(n.repeatSeconds, 86400);
  // The send is the third record, and the recorder returns 40 plus their number.
  EXPECT_EQ(b.androidBildirimId, 43);

  b.GunlukBonusHaberVerenBildirimOlustur();
  // Copied with auto, because the list it comes from is a temporary that ends with this statement.
  const auto hazir = d.bildirimler.gonderilenler().back();
  EXPECT_EQ(hazir.title, "Daily Bonus");
  EXPECT_EQ(hazir.text, "Your free diamonds are ready.");
  EXPECT_EQ(hazir.channel, "Bildirim Kanalı");
  EXPECT_EQ(hazir.delaySeconds, 0);
  EXPECT_EQ(hazir.repeatSeconds, 0);
  // As the fourth record this send returned 44, so 43 shows that the reminder's number was left
  // alone.
  EXPECT_EQ(b.androidBildirimId, 43);  // the ready one's is not kept
}

TEST_F(Bildirimler, ALaterCopyRemovesItselfAndSchedulesNothing) {
  yonetici({"hatirlatmaBaslik1"}, {"hatirlatmaMetni1"});
  d.kare();
  // The count after the first manager has started; a cancel from the second would raise it just as
  // a send would.
  const size_t once = d.bildirimler.kayitlar.size();
  // A name of its own lets the search below tell the second manager from the first.
  yonetici({"hatirlatmaBaslik2"}, {"hatirlatmaMetni2"}, "BildirimYonetimi2");
  d.kare();
  EXPECT_EQ(d.bildirimler.kayitlar.size(), once);
  EXPECT_EQ(d.world.find("BildirimYonetimi2"), nullptr);
}

TEST(BildirimCekilisi, TheTitleAndTheMessageAreDrawnApart) {
  std::set<std::pair<std::string, std::string>> ciftler;
  // The seeds are fixed, so the outcome is the same on every run and not left to chance. Each one
  // gets a new world and a first manager of its own.
  for (uint64_t seed = 1; seed <= 16; ++seed) {
    BonusDunyasi d(seed);
    engine::GameObject& o = d.world.createObject("BildirimYonetimi");
    auto& b = o.addComponent<BildirimYonetimi>();
    b.basliklar = {"hatirlatmaBaslik1", "hatirlatmaBaslik2"};
    b.mesajlar = {"hatirlatmaMetni1", "hatirlatmaMetni2"};
    d.world.initialise(o);
    d.kare();
    const auto n = d.bildirimler.gonderilenler();
    ASSERT_EQ(n.size(), 1u);
    ciftler.emplace(n[0].title, n[0].text);
  }
  // Every title with every message: neither draw follows the other.
  EXPECT_EQ(ciftler.size(), 4u);
}

}  // namespace
}  // namespace game::test
