// The sound-card path through SDL_mixer, on SDL's "dummy" driver, which plays in real time to
// nowhere.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/audio/audio_source.h"

namespace engine {
namespace {

AudioSettings onDriver(const char* driver, int voices = 32) {
  AudioSettings settings;
  settings.driver = driver;
  settings.voices = voices;
  return settings;
}

// The samples hold a constant 0.25, so only the length matters: 0.2 s at 44100 Hz gives 8820 of
// them.
ClipHandle clipOf(const char* name, double seconds, int rate = 44100) {
  return std::make_shared<const AudioClip>(name, std::vector<float>(static_cast<std::size_t>(seconds * rate), 0.25f),
                                           rate);
}

// GoogleTest builds a new fixture for each test, so each gets its own device of four voices. Only
// one device can hold the output at a time, so these tests cannot share the process with another
// open one.
class MixerDevice : public testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so the bodies may take a working card
    // for granted.
    if (device_.isSilent()) GTEST_SKIP() << "no SDL dummy audio driver: " << device_.silentReason();
  }

  AudioDevice device_{onDriver("dummy", 4)};
};

TEST_F(MixerDevice, PlaysStopsAndSetsTheChannelVolume) {
  AudioSource source(device_);
  source.setVolume(0.5f);
  // The card plays in real time; without the loop the 0.2 s clip could end between two checks on a
  // slow machine.
  source.setLoop(true);
  source.play(clipOf("loop", 0.2));
  ASSERT_TRUE(source.isPlaying());
  EXPECT_EQ(Mix_Playing(-1), 1);
  // A volume of -1 asks SDL_mixer for the channel's volume without changing it. Half of
  // MIX_MAX_VOLUME, which is 128, is 64.
  EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 2);
  source.setVolume(0.25f);  // reaches the sound already playing
  EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 4);
  source.playOneShot(clipOf("shot", 2.0), 0.5f);
  EXPECT_EQ(source.playingCount(), 2);
  // The one-shot's own scale multiplies the source's volume: 0.25 * 0.5 = 0.125, or 16 of 128.
  EXPECT_EQ(Mix_Volume(1, -1), MIX_MAX_VOLUME / 8);
  source.stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(MixerDevice, ClipIsConvertedToTheCardAndEndsByItself) {
  AudioSource source(device_);
  source.playOneShot(clipOf("blip", 0.3, 22050));
  ASSERT_TRUE(source.isPlaying());
  // Mono 22.05 kHz floats become stereo 44.1 kHz 16-bit frames: 4 bytes each, twice as many.
  ASSERT_NE(Mix_GetChunk(0), nullptr);
  // That is 52920 bytes; the tolerance of 64 bytes leaves the resampler 16 frames either way.
  EXPECT_NEAR(static_cast<double>(Mix_GetChunk(0)->alen), 0.3 * 44100 * 4, 64);
  // The end comes in real time, so the test polls for it. The deadline turns a voice that never
  // ends into a failure below instead of a hang.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (source.isPlaying() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(MixerDevice, SecondDeviceFallsBackToSilence) {
  // The fixture's device already holds the output, so this one has to come up silent and say why.
  const AudioDevice second(onDriver("dummy"));
  EXPECT_TRUE(second.isSilent());
  EXPECT_EQ(second.silentReason(), "the audio output is already open");
}

TEST(AudioDevice, MissingDriverGivesASilentDeviceThatStillWorks) {
  AudioDevice device(onDriver("no-such-driver"));
  EXPECT_TRUE(device.isSilent());
  EXPECT_NE(device.silentReason().find("no-such-driver"), std::string::npos) << device.silentReason();
  AudioSource source(device);
  source.play(clipOf("beep", 0.5));
  EXPECT_TRUE(source.isPlaying());
  // On a silent device time passes only through update: 0.5 s uses up the 0.5 s clip exactly, and
  // that already counts as ended.
  device.update(0.5);
  EXPECT_FALSE(source.isPlaying());
}

}  // namespace
}  // namespace engine
