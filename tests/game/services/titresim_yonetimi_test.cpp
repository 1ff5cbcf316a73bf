/*
 * Runs the vibration manager against a device that records its calls. The stored text decides at
 * creation whether vibration is on, and the toggle writes it back and plays a button sound, so
 * kur() makes the sound manager first. The last test needs none of this and calls the platform's
 * controller rumble directly.
 */
#include "game/services/titresim_yonetimi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/scene/resources.h"
#include "platform/vibration.h"
#include "tests/game/world/world_fixture.h"

namespace game::test {
namespace {

// A vibrator that writes down what it is told.
class Titresimler final : public platform::Vibration {
 public:
  // Both calls write to one list, so comparing it checks their order as well.
  void vibrate(std::int64_t ms) override { olanlar.push_back(std::to_string(ms)); }
  void cancel() override { olanlar.push_back("dur"); }
  std::vector<std::string> olanlar;
};

class TitresimTest : public WorldFixture {
 protected:
  TitresimTest() { world->provide<platform::Vibration>(&cihaz); }
  TitresimYonetimi& kur() {
    ses.yonetici(*world, resources);
    engine::GameObject& o = world->createObject("TitresimYonetimi");
    o.addComponent<TitresimYonetimi>();
    world->initialise(o);
    return *TitresimYonetimi::bul(*world);
  }

  Titresimler cihaz;
  engine::Resources resources{worldTypes(), std::filesystem::path(KORVALEN_SOURCE_DIR) / "content"};
};

TEST_F(TitresimTest, AFirstLaunchStoresVibrationOnAndVibrates) {
  TitresimYonetimi& t = kur();
  EXPECT_EQ(store->getString("Titreşim"), "Açık");
  t.Titres(30);
  EXPECT_EQ(cihaz.olanlar, (std::vector<std::string>{"30"}));
}

// Off is any stored text but "Açık"; off stops vibrating, never cancelling.
struct Ayar {
  const char* kayitli;
  bool acik;
};
void PrintTo(const Ayar& a, std::ostream* os) { *os << a.kayitli; }
class Ayarlar : public TitresimTest, public ::testing::WithParamInterface<Ayar> {};

TEST_P(Ayarlar, VibrateOnlyWhenOnAndCancelAlways) {
  store->setString("Titreşim", GetParam().kayitli);
  TitresimYonetimi& t = kur();
  EXPECT_EQ(t.titresimAcik, GetParam().acik);
  t.Titres(100);
  t.Titresme();
  const std::vector<std::string> beklenen =
      GetParam().acik ? std::vector<std::string>{"100", "dur"} : std::vector<std::string>{"dur"};
  EXPECT_EQ(cihaz.olanlar, beklenen);
}

// "acik" in plain letters counts as off: the stored text has to match exactly.
INSTANTIATE_TEST_SUITE_P(Kayit, Ayarlar,
                         ::testing::Values(Ayar{"Açık", true}, Ayar{"Kapalı", false}, Ayar{"acik", false}),
                         [](const auto& info) {
                           // The stored texts hold letters that a test name cannot, and the index
                           // keeps the two off cases apart: On0, Off1, Off2.
                           return std::string(info.param.acik ? "On" : "Off") + std::to_string(info.index);
                         });

// The toggle's button sounds follow the sound setting: heard both ways while sound is on.
TEST_F(TitresimTest, TheToggleStoresTheSettingAndPlaysTheButtonSounds) {
  TitresimYonetimi& t = kur();
  t.TitresimAcikKapali();
  EXPECT_EQ(store->getString("Titreşim"), "Kapalı");
  // Dropped, as vibration is off; the single "30" at the end comes from the call after the second
  // toggle.
  t.Titres(30);
  t.TitresimAcikKapali();
  EXPECT_EQ(store->getString("Titreşim"), "Açık");
  t.Titres(30);
  EXPECT_EQ(cihaz.olanlar, (std::vector<std::string>{"30"}));
  const auto sesler = events("sound");
  ASSERT_EQ(sesler.size(), 2u);
  // Turning vibration off is heard, unlike turning sound off, because the sound setting stays on.
  EXPECT_EQ(sesler[0]["op"], "MenuCikisSesCal");
  EXPECT_EQ(sesler[1]["op"], "MenuGirisSesCal");
}

// On a machine with no game controller the rumble is there and does nothing, never failing.
TEST(ControllerRumble, WithoutAControllerItDoesNothing) {
  // The result may be null, and then there is nothing to call.
  if (auto rumble = platform::makeControllerRumble()) {
    rumble->vibrate(30);
    rumble->vibrate(0);
    rumble->cancel();
  }
}

}  // namespace
}  // namespace game::test
