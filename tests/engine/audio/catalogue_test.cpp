// The game's own sounds, as shipped in content/sounds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/clip_library.h"

namespace engine {
namespace {

// The folder is loaded on the first call and kept in a function-local static, so the tests here
// share one constant library and the reference stays valid between them.
const ClipLibrary& shippedSounds() {
  static const ClipLibrary library = ClipLibrary::load(std::filesystem::path(KORVALEN_SOURCE_DIR) / "content/sounds");
  return library;
}

TEST(ShippedSounds, LoadWithoutErrors) {
  // Each load error becomes a failure of its own, so one run lists them together instead of
  // stopping at the first.
  for (const std::string& error : shippedSounds().errors()) ADD_FAILURE() << error;
  EXPECT_GT(shippedSounds().size(), 0u);
}

TEST(ShippedSounds, EveryClipIsAudibleUnclippedAndShort) {
  for (const auto& [name, clip] : shippedSounds().clips()) {
    const ClipLevels levels = measureLevels(clip->samples());
    EXPECT_EQ(clip->sampleRate(), 44100) << name;
    EXPECT_EQ(levels.clipped, 0u) << name;
    EXPECT_LE(toDecibels(levels.peak), -0.9f) << name;  // normalised with headroom
    // With the line above this puts the peak between about 0.50 and 0.90 of full scale.
    EXPECT_GE(toDecibels(levels.peak), -6.0f) << name;
    EXPECT_GT(toDecibels(levels.rms), -35.0f) << name;  // not silent, not a lone click
    double sum = 0;
    for (float x : clip->samples()) sum += x;
    // The mean of the samples is their constant offset; 0.02 is two percent of full scale.
    EXPECT_LT(std::fabs(sum / static_cast<double>(clip->samples().size())), 0.02) << name << " has an offset";
    EXPECT_GE(clip->duration(), 0.05) << name;
    EXPECT_LE(clip->duration(), 2.5) << name;
  }
}

// Every sound the game asks for, with the number of takes it draws among.
TEST(ShippedSounds, EverySoundOfTheGameIsThere) {
  // The second number is a minimum, so adding takes to a group keeps the test passing while losing
  // one fails it.
  const std::pair<const char*, std::size_t> groups[] = {
      {"kutu_kesme", 2}, {"buz_kesme", 2},     {"buz_kirilma", 1},  {"bicak_secme", 1},
      {"zombi", 1},      {"zombi_kesilme", 1}, {"ciglik_erkek", 1}, {"ciglik_kadin", 1},
      {"takla", 1},      {"sandik_acilma", 2}, {"giyotin", 2},      {"dikenler", 2},
      {"asansor", 2},    {"press", 2},         {"hatun_ciglik", 1}, {"canavar_bagirma", 1},
  };
  for (const auto& [base, least] : groups) EXPECT_GE(shippedSounds().variants(base).size(), least) << base;
  for (const char* name :
       {"kostum_secim", "dugme_giris", "dugme_cikis", "zaman_tik", "bolum_bitti", "blok_kirilma", "yakalanma", "emoji",
        "para", "gurz", "top_patlama", "canavar_kukreme", "canavar_atak", "canavar_olum"})
    EXPECT_NE(shippedSounds().find(name), nullptr) << name;
}

TEST(ShippedSounds, CountdownTickLoopsOnWholeSeconds) {
  const ClipHandle tick = shippedSounds().find("zaman_tik");
  ASSERT_NE(tick, nullptr);
  // At the 44100 Hz demanded of each shipped clip, 44100 samples last exactly one second; one
  // sample more would make the loop drift against the countdown.
  EXPECT_EQ(tick->samples().size(), 44100u);
}

}  // namespace
}  // namespace engine
