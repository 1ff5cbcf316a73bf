/*
 * Creates the component that starts the social SDK and checks what it asks of the SDK, what it
 * logs and how it stops the game's time. The SDK has to be provided to the world before
 * yerlestir(), because the component looks for it while it is being created. A local SDK that
 * writes to the trace serves the working cases, and a small class of its own the failing one.
 */
#include "game/services/sosyal_baslatici.h"

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "tests/game/services/servis_dunyasi.h"

namespace game {
namespace {

using nlohmann::json;

// A social SDK whose initialisation fails, keeping what it was asked.
class CalismayanSosyal final : public platform::Social {
 public:
  // Still false after done() has been called, so the callback alone must not be taken for success.
  bool initialised() const override { return false; }
  void initialise(std::function<void()> done, std::function<void(bool)>) override {
    ++initialisations;
    if (done) done();
  }
  void activateApp() override { ++activations; }

  int initialisations = 0;
  int activations = 0;
};

class SosyalBaslangic : public ::testing::Test {
 protected:
  SosyalBaslangic() { d.world.provide<platform::Social>(&sdk); }

  // Must stay above `sdk`, which is built from its trace.
  test::ServisDunyasi d;
  platform::LocalSocial sdk{d.trace};
};

TEST_F(SosyalBaslangic, TheFirstStartInitialisesTheSdkAndEveryLaterOneOnlyReportsTheActivation) {
  d.yerlestir<SosyalBaslatici>("SosyalBaslatici");
  EXPECT_TRUE(sdk.initialised()) << "at creation, before any frame";
  const int oyun = d.world.createScene("Oyun");
  d.world.setActiveScene(oyun);
  d.yerlestir<SosyalBaslatici>("SosyalBaslatici");
  EXPECT_EQ(d.olaylar("log"),
            (std::vector<json>{"social SDK: initialised", "social SDK: app activated", "social SDK: app activated"}));
}

TEST_F(SosyalBaslangic, TheSdkCoveringTheGameStopsItAndUncoveringItRunsItAtFullSpeed) {
  d.yerlestir<SosyalBaslatici>("SosyalBaslatici");
  d.world.setTimeScale(0.3f);  // a slow-motion moment of the level
  sdk.cover(true);
  EXPECT_EQ(d.world.time().timeScale, 0.0f);
  sdk.cover(false);
  EXPECT_EQ(d.world.time().timeScale, 1.0f) << "the slow motion is not restored";
  EXPECT_EQ(d.olaylar("timescale", "value"), (std::vector<json>{0.3, 0.0, 1.0}));
}

TEST_F(SosyalBaslangic, TheSdkStillStopsTheGameAfterTheSceneOfItsStarterHasGone) {
  auto& b = d.yerlestir<SosyalBaslatici>("SosyalBaslatici");
  // What stops the time must therefore not depend on the component that set it up.
  d.world.destroyImmediate(b.gameObject());
  sdk.cover(true);
  EXPECT_EQ(d.world.time().timeScale, 0.0f);
}

TEST(SosyalBaslangicHatasi, AFailedInitialisationIsLoggedAndTheGameGoesOn) {
  std::ostringstream log;
  spdlog::default_logger()->sinks().push_back(std::make_shared<spdlog::sinks::ostream_sink_st>(log));
  test::ServisDunyasi d;
  CalismayanSosyal sdk;
  d.world.provide<platform::Social>(&sdk);
  d.yerlestir<SosyalBaslatici>("SosyalBaslatici");
  d.kare();
  // The default logger is shared by the whole program and the sink refers to the local `log`, so
  // it has to come off before the test ends.
  spdlog::default_logger()->sinks().pop_back();
  EXPECT_EQ(sdk.initialisations, 1);
  EXPECT_EQ(sdk.activations, 0);
  EXPECT_NE(log.str().find("the social SDK failed to initialise"), std::string::npos) << log.str();
}

}  // namespace
}  // namespace game
