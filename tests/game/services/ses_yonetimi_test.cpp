/*
 * Makes a sound manager from its shipped template and checks it by the "sound" events it leaves in
 * the trace, the settings it stores and the state of its audio sources. The setting is read from
 * the store when the manager is made, so a test that needs another one writes it before kur().
 * Tables drive the tests of the play operations and of the two cuts. The last test works on scene
 * files it writes itself and follows the managers from one scene into the next.
 */
#include "game/services/ses_yonetimi.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/scene/audio_source_component.h"
#include "engine/core/world.h"
#include "engine/scene/resources.h"
#include "game/services/titresim_yonetimi.h"
#include "tests/game/control/game_world.h"
#include "tests/game/world/world_fixture.h"

namespace game::test {
namespace {

class SesYonetimiTest : public WorldFixture {
 protected:
  // Later calls find the template already in `resources`, so a test can destroy the manager and
  // call this again for a fresh one, as the cut test does.
  SesYonetimi& kur() { return ses.yonetici(*world, resources); }
  std::vector<nlohmann::json> sesler() const { return events("sound"); }

  engine::Resources resources{worldTypes(), std::filesystem::path(KORVALEN_SOURCE_DIR) / "content"};
};

TEST_F(SesYonetimiTest, AFirstLaunchStoresSoundOnAndPlays) {
  SesYonetimi& s = kur();
  EXPECT_EQ(store->getString("Ses"), "Açık");
  EXPECT_TRUE(s.sesAcik);
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(store->getInt("KutuSes", -1), 0);
  EXPECT_EQ(store->getInt("BuzSes", -1), 0);
  s.MenuGirisSesCal(1);
  // One event, so making the manager played nothing by itself.
  ASSERT_EQ(sesler().size(), 1u);
  EXPECT_EQ(sesler()[0]["op"], "MenuGirisSesCal");
  EXPECT_EQ(sesler()[0]["clip"], "dugme_giris");
}

// Every operation, what it plays, and that it plays nothing while sound is off.
struct Islem {
  // Both the expected "op" of the event and the name of the test case, so each row needs its own.
  const char* ad;
  std::function<void(SesYonetimi&)> cal;
  const char* klip;  // the clip, or the start of its takes' names
  // Compared as a double although the calls pass floats: 0.6f widened directly is about
  // 0.60000002, so the check needs the trace to write the short form 0.6.
  double seviye;
};
// gtest finds this by argument lookup and prints the name; without it a failure shows the struct's
// bytes.
void PrintTo(const Islem& i, std::ostream* os) { *os << i.ad; }

class Islemler : public SesYonetimiTest, public ::testing::WithParamInterface<Islem> {};

TEST_P(Islemler, PlayOneClipUnderTheirNameAndNothingWithSoundOff) {
  const Islem& i = GetParam();
  SesYonetimi& s = kur();
  i.cal(s);
  auto basta = sesler();
  ASSERT_EQ(basta.size(), 1u);
  EXPECT_EQ(basta[0]["op"], i.ad);
  EXPECT_TRUE(basta[0]["clip"].get<std::string>().starts_with(i.klip)) << basta[0]["clip"];
  EXPECT_DOUBLE_EQ(basta[0]["volume"].get<double>(), i.seviye);

  // Nothing was stored, so the manager started with sound on and this one call turns it off.
  s.SesAcikKapali();
  // Two seconds, longer than a scream's fade. Without the wait a second scream would be dropped
  // because of the first, and its silence would say nothing about the setting.
  frames(120);  // the scream source is free again
  i.cal(s);
  EXPECT_EQ(sesler().size(), 1u) << "sound off: silent";
}

// The lambdas supply the arguments, so operations with different parameters fit one signature.
// CiglikSesCal takes a flag instead of a volume, and false asks for the man's scream.
const Islem kIslemler[] = {
    {"MenuGirisSesCal", [](SesYonetimi& s) { s.MenuGirisSesCal(1); }, "dugme_giris", 1},
    {"MenuCikisSesCal", [](SesYonetimi& s) { s.MenuCikisSesCal(1); }, "dugme_cikis", 1},
    {"BicakSecimSesCal", [](SesYonetimi& s) { s.BicakSecimSesCal(1); }, "bicak_secme_", 1},
    {"KostumSecimSesCal", [](SesYonetimi& s) { s.KostumSecimSesCal(1); }, "kostum_secim", 1},
    {"ZamanSesCal", [](SesYonetimi& s) { s.ZamanSesCal(1); }, "zaman_tik", 1},
    {"EmojiSesCal", [](SesYonetimi& s) { s.EmojiSesCal(1); }, "emoji", 1},
    {"KesmeSesCal", [](SesYonetimi& s) { s.KesmeSesCal(1); }, "kutu_kesme_", 1},
    {"PatlatmaSesCal", [](SesYonetimi& s) { s.PatlatmaSesCal(1); }, "para", 1},
    {"SandikSesCal", [](SesYonetimi& s) { s.SandikSesCal(1, 1); }, "sandik_acilma_2", 1},
    {"BuzKesmeSesCal", [](SesYonetimi& s) { s.BuzKesmeSesCal(1); }, "buz_kesme_", 1},
    {"TaklaSesCal", [](SesYonetimi& s) { s.TaklaSesCal(1); }, "takla_", 1},
    {"BlokKirilmaSesCal", [](SesYonetimi& s) { s.BlokKirilmaSesCal(1); }, "blok_kirilma", 1},
    {"CiglikSesCal", [](SesYonetimi& s) { s.CiglikSesCal(false); }, "ciglik_erkek_", 1},
    {"YakalanmaSesCal", [](SesYonetimi& s) { s.YakalanmaSesCal(1); }, "yakalanma", 1},
    {"ZombiSesCal", [](SesYonetimi& s) { s.ZombiSesCal(1); }, "zombi_", 1},
    {"ZombiKesilmeSesCal", [](SesYonetimi& s) { s.ZombiKesilmeSesCal(1); }, "zombi_kesilme_", 1},
    {"BuzKirilmaSesCal", [](SesYonetimi& s) { s.BuzKirilmaSesCal(1); }, "buz_kirilma_", 1},
    {"BolumBittiSesCal", [](SesYonetimi& s) { s.BolumBittiSesCal(0.6f); }, "bolum_bitti", 0.6},
    {"SesCal",
     [](SesYonetimi& s) {
       Klip gurz("gurz");
       coz(s.world(), gurz);
       s.SesCal(s.blokSesKaynak.get(), gurz, 0.8f);
     },
     "gurz", 0.8},
};
INSTANTIATE_TEST_SUITE_P(Hepsi, Islemler, ::testing::ValuesIn(kIslemler),
                         [](const auto& info) { return std::string(info.param.ad); });

TEST_F(SesYonetimiTest, TurningSoundOnPlaysTheEnterSoundAndTurningItOffPlaysNothing) {
  store->setString("Ses", "Kapalı");
  SesYonetimi& s = kur();
  EXPECT_FALSE(s.sesAcik);
  s.SesAcikKapali();
  EXPECT_EQ(store->getString("Ses"), "Açık");
  // With sound off the enter sound would not play, so its event shows that the setting changes
  // before the sound is asked for.
  ASSERT_EQ(sesler().size(), 1u);
  EXPECT_EQ(sesler()[0]["op"], "MenuGirisSesCal");
  s.SesAcikKapali();
  EXPECT_EQ(store->getString("Ses"), "Kapalı");
  EXPECT_EQ(sesler().size(), 1u);
}

// The countdown loops until it is first stopped, and plays once per call after that; with sound
// off, stopping it leaves a countdown started before alone.
TEST_F(SesYonetimiTest, TheCountdownLoopsUntilItsFirstStop) {
  SesYonetimi& s = kur();
  engine::AudioSourceComponent& zaman = *s.zamanSesKaynak;
  s.ZamanSesCal(1);
  // Three times the length of the tick, so only a looping source can still be playing.
  frames(3 * 60);
  EXPECT_TRUE(zaman.isPlaying()) << "a one-second tick, looping";
  s.ZamanSesDur();
  EXPECT_FALSE(zaman.isPlaying());
  s.ZamanSesCal(1);
  // 1.5 s outlast a single tick: a source that still looped would be playing here.
  frames(90);
  EXPECT_FALSE(zaman.isPlaying()) << "no longer looping";

  // No frame passes from here to the last check, so the tick cannot have run out by itself.
  s.ZamanSesCal(1);
  s.SesAcikKapali();
  s.ZamanSesDur();
  EXPECT_TRUE(zaman.isPlaying());
}

// Two cuts in a row never use the same clip, and the first cut of every start never uses clip 0,
// whatever the last run left stored.
struct Kesme {
  const char* ad;
  void (SesYonetimi::*cal)(float);
  // Store key of the last clip's index, counted from 0.
  const char* anahtar;
  const char* klip;  // takes are numbered from 1: clip 0 is "<klip>1"
};
void PrintTo(const Kesme& k, std::ostream* os) { *os << k.ad; }
class Kesmeler : public SesYonetimiTest, public ::testing::WithParamInterface<Kesme> {};

TEST_P(Kesmeler, NeverRepeatTheLastClipAndNeverStartOnClipZero) {
  const Kesme& k = GetParam();
  std::string onceki;
  for (int baslangic = 0; baslangic < 25; ++baslangic) {
    // Stands for what an earlier run left. Avoiding only this stored clip would still let the
    // first cut use clip 0.
    store->setInt(k.anahtar, 2);
    world->random().reseed(static_cast<std::uint64_t>(baslangic));  // each start a run of its own seed
    SesYonetimi& s = kur();
    for (int kesim = 0; kesim < 6; ++kesim) {
      (s.*k.cal)(1);
      // The trace runs on through all the starts, so the newest event is the last one.
      const std::string klip = sesler().back()["clip"];
      if (kesim == 0) {
        EXPECT_NE(klip, std::string(k.klip) + "1") << "start " << baslangic;
      } else {
        EXPECT_NE(klip, onceki) << "start " << baslangic << ", cut " << kesim;
      }
      // The index is stored with each cut: a stored 1 goes with "kutu_kesme_2".
      EXPECT_EQ(klip, std::string(k.klip) + std::to_string(store->getInt(k.anahtar) + 1));
      onceki = klip;
    }
    // Done at once, because kur() returns the manager found in the world and a surviving one would
    // serve the next start too.
    world->destroyImmediate(s.gameObject());  // the next start is a new run's first manager
  }
  EXPECT_EQ(sesler().size(), 25u * 6u);
}

INSTANTIATE_TEST_SUITE_P(Kesim, Kesmeler,
                         ::testing::Values(Kesme{"Kutu", &SesYonetimi::KesmeSesCal, "KutuSes", "kutu_kesme_"},
                                           Kesme{"Buz", &SesYonetimi::BuzKesmeSesCal, "BuzSes", "buz_kesme_"}),
                         [](const auto& info) { return std::string(info.param.ad); });

TEST_F(SesYonetimiTest, AScreamIsNeverDoubledAWomansIsAtHalfVolumeAndEachFadesOut) {
  SesYonetimi& s = kur();
  engine::AudioSourceComponent& ciglik = *s.ciglikSesKaynak;
  s.CiglikSesCal(true);
  s.CiglikSesCal(false);
  ASSERT_EQ(sesler().size(), 1u) << "the second scream, during the first, is dropped";
  EXPECT_TRUE(sesler()[0]["clip"].get<std::string>().starts_with("ciglik_kadin_"));
  EXPECT_DOUBLE_EQ(sesler()[0]["volume"].get<double>(), 0.5);
  // The fade takes 1.5 s from the scream's own volume: 0.5 * (1 - 0.75 / 1.5) = 0.25.
  frames(45);  // 0.75 s: half way down
  EXPECT_NEAR(ciglik.volume, 0.25, 0.01);
  frames(60);
  EXPECT_FLOAT_EQ(ciglik.volume, 0);
  EXPECT_FALSE(ciglik.isPlaying());

  s.CiglikSesCal(false);
  ASSERT_EQ(sesler().size(), 2u) << "once the first is over, a new scream sounds";
  EXPECT_TRUE(sesler()[1]["clip"].get<std::string>().starts_with("ciglik_erkek_"));
  // The fade left the source at 0, so a new scream has to set the volume again.
  EXPECT_DOUBLE_EQ(sesler()[1]["volume"].get<double>(), 1);
}

// The first managers survive the scene loads; their copies in a later scene go at once, and the
// first keep what they were set to.
TEST(Yoneticiler, ACopyInALaterSceneRemovesItselfAndTheFirstKeepsItsSetting) {
  GameWorld g;
  const auto sahne =
      R"({"objects": [{"template": "servisler/SesYonetimi"}, {"template": "servisler/TitresimYonetimi"}]})";
  for (const char* ad : {"Bir", "Iki"}) writeFile(g.content() / "scenes" / (std::string(ad) + ".json"), sahne);
  for (const char* ad : {"SesYonetimi", "TitresimYonetimi"}) {
    const auto yol = std::filesystem::path("prefabs") / "servisler" / (std::string(ad) + ".json");
    std::filesystem::create_directories(g.content() / yol.parent_path());
    std::filesystem::copy_file(std::filesystem::path(KORVALEN_SOURCE_DIR) / "content" / yol, g.content() / yol);
  }
  g.open("Bir");
  SesYonetimi* ses = SesYonetimi::bul(*g.world);
  TitresimYonetimi* titresim = TitresimYonetimi::bul(*g.world);
  ASSERT_TRUE(ses && titresim);
  ses->SesAcikKapali();
  titresim->TitresimAcikKapali();

  g.scenes->loadNow("Iki");
  // The copies are counted a frame after the load, when they have had time to go.
  g.frame();
  EXPECT_EQ(g.world->findObjectsOfType<SesYonetimi>().size(), 1u);
  EXPECT_EQ(g.world->findObjectsOfType<TitresimYonetimi>().size(), 1u);
  // The setting alone proves little, since a new manager would read the same value from the store;
  // the pointers show that the first ones were kept.
  EXPECT_EQ(SesYonetimi::bul(*g.world), ses);
  EXPECT_EQ(TitresimYonetimi::bul(*g.world), titresim);
  EXPECT_FALSE(ses->sesAcik);
  EXPECT_FALSE(titresim->titresimAcik);
  EXPECT_EQ(titresim->sesyonetimi.get(), ses);
}

}  // namespace
}  // namespace game::test
