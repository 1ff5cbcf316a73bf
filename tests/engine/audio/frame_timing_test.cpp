// A sound card timed by the frames: what plays and what has ended follows the time the game
// passes, as on a silent device, while the card sounds (here SDL's "dummy" card, which plays in
// real time to nowhere).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/audio/audio_device.h"

namespace engine {
namespace {

ClipHandle clipOf(double seconds, int rate = 44100) {
  return std::make_shared<const AudioClip>("clip", std::vector<float>(static_cast<std::size_t>(seconds * rate), 0.25f),
                                           rate);
}

AudioSettings dummyCardLater() {
  AudioSettings settings;
  settings.driver = "dummy";
  settings.voices = 4;
  settings.cardLater = true;
  return settings;
}

TEST(FrameTimedCard, AnswersByTheFramesAndKeepsVoicesStartedBeforeItOpened) {
  AudioDevice device(dummyCardLater());
  const VoiceId early = device.start(clipOf(0.5), 1.0f, false, SoundOp::Play);  // before the card
  device.timeByFrames();
  device.openCard();
  if (device.isSilent()) GTEST_SKIP() << "no SDL dummy audio driver: " << device.silentReason();
  EXPECT_TRUE(device.isPlaying(early)) << "a voice from before the card keeps its channel";
  const VoiceId voice = device.start(clipOf(0.1), 1.0f, false, SoundOp::Play);
  ASSERT_TRUE(device.isPlaying(voice));
  // Real time runs past the clip's end; the frames have not.
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  EXPECT_TRUE(device.isPlaying(voice));
  device.update(0.05);
  EXPECT_TRUE(device.isPlaying(voice));
  device.pause();
  device.update(1.0);  // paused, the frames' time does not count
  device.resume();
  EXPECT_TRUE(device.isPlaying(voice));
  device.update(0.06);
  EXPECT_FALSE(device.isPlaying(voice));
  EXPECT_TRUE(device.isPlaying(early));
  device.stop(early);
  EXPECT_FALSE(device.isPlaying(early));
}

}  // namespace
}  // namespace engine
