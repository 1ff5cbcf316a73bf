/*
 * Tests how AudioSource objects share the limited channels of one AudioDevice, without sound
 * output. The device is headless, so time passes only when a test calls update(), and a clip's
 * duration decides when its channel is free again. An observer records the starts, while the tests
 * count a source's playing sounds or fill up the remaining channels to find out how many are held.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

AudioSettings headless(int voices) {
  AudioSettings settings;
  settings.headless = true;
  settings.voices = voices;
  return settings;
}

// At 1000 samples per second, 0.25 s becomes 250 samples. The cast drops fractions, so use
// durations of whole milliseconds.
ClipHandle clipOf(const std::string& name, double seconds) {
  return std::make_shared<const AudioClip>(name, std::vector<float>(static_cast<std::size_t>(seconds * 1000), 0.5f),
                                           1000);
}

// Holds its own copy of the clip's name, so a record stays valid after the observer call. The
// defaulted comparison lets a test check the whole trace at once.
struct Started {
  SoundOp op;
  std::string clip;
  float volume;
  bool operator==(const Started&) const = default;
};

// Sources on a silent device, whose clips last exactly their duration of update() time.
class SilentSources : public testing::Test {
 protected:
  explicit SilentSources(int voices = 8) : device_(headless(voices)) {
    device_.setStartObserver([this](const SoundStart& s) {
      started_.push_back({s.op, std::string(s.clip), s.volume});
    });
  }

  // Tests create their sources as locals, which end before this device does; a source still needs
  // it when it is destroyed, to stop its sounds.
  AudioDevice device_;
  std::vector<Started> started_;
  ClipHandle long_ = clipOf("long", 1.0);
  ClipHandle short_ = clipOf("short", 0.25);
};

TEST_F(SilentSources, DeviceIsSilentWhenHeadless) {
  EXPECT_TRUE(device_.isSilent());
  EXPECT_EQ(device_.silentReason(), "headless run");
  EXPECT_EQ(device_.voices(), 8);
}

TEST_F(SilentSources, ClipPlaysForItsDuration) {
  AudioSource source(device_);
  source.play(long_);
  EXPECT_TRUE(source.isPlaying());
  device_.update(0.9);
  EXPECT_TRUE(source.isPlaying());
  // 0.9 and 0.1 add up to exactly the clip's length, and reaching it already counts as finished.
  device_.update(0.1);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(SilentSources, PlayRestartsTheSourcesClip) {
  AudioSource source(device_);
  source.setClip(long_);
  source.play();
  device_.update(0.8);
  source.play();
  device_.update(0.8);
  // 1.6 s have passed in all, more than the clip lasts, so it can only be playing if the second
  // play() began again at zero.
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(source.playingCount(), 1);
  // The first take was cut, not left running: every other channel is free.
  AudioSource probe(device_);
  for (int i = 0; i < device_.voices() - 1; ++i) probe.playOneShot(long_);
  EXPECT_EQ(probe.playingCount(), device_.voices() - 1);
}

TEST_F(SilentSources, OneShotsOverlapEachOtherAndTheClip) {
  AudioSource source(device_);
  source.play(long_);
  source.playOneShot(short_);
  source.playOneShot(short_);
  EXPECT_EQ(source.playingCount(), 3);
  device_.update(0.3);
  EXPECT_EQ(source.playingCount(), 1);
  device_.update(0.7);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(SilentSources, TwoOneShotsAloneBothCount) {
  AudioSource source(device_);
  source.playOneShot(short_);
  device_.update(0.1);
  source.playOneShot(short_);
  EXPECT_EQ(source.playingCount(), 2);
  // At 0.3 s the first one-shot, due at 0.25, is over; the second started at 0.1 and runs until
  // 0.35.
  device_.update(0.2);
  EXPECT_EQ(source.playingCount(), 1);
  EXPECT_TRUE(source.isPlaying());
}

TEST_F(SilentSources, LoopPlaysOnUntilStopped) {
  AudioSource source(device_);
  source.setLoop(true);
  source.play(short_);
  // Forty times the clip's length in a single step.
  device_.update(10.0);
  EXPECT_TRUE(source.isPlaying());
  source.stop();
  EXPECT_FALSE(source.isPlaying());
  // Looping is the source's setting at play time; one-shots never loop.
  source.playOneShot(short_);
  // Loop is still set on the source here, yet the one-shot ends after its 0.25 s.
  device_.update(0.3);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(SilentSources, StopSilencesTheClipAndEveryOneShot) {
  AudioSource source(device_);
  AudioSource other(device_);
  source.play(long_);
  source.playOneShot(long_);
  other.playOneShot(long_);
  source.stop();
  EXPECT_EQ(source.playingCount(), 0);
  EXPECT_TRUE(other.isPlaying());
}

TEST_F(SilentSources, ObserverHearsEveryStartAtItsVolume) {
  AudioSource source(device_);
  source.setVolume(0.5f);
  source.play(long_);
  // A one-shot's own volume multiplies the source's: 0.5 · 0.5 is the 0.25 expected below.
  source.playOneShot(short_, 0.5f);
  source.setVolume(3.0f);  // clamped
  source.playOneShot(short_);
  // Starting a null clip does nothing and leaves no entry in the trace.
  source.play(nullptr);
  source.playOneShot(nullptr);
  EXPECT_EQ(source.volume(), 1.0f);
  EXPECT_EQ(started_,
            (std::vector<Started>{
                {SoundOp::Play, "long", 0.5f}, {SoundOp::OneShot, "short", 0.25f}, {SoundOp::OneShot, "short", 1.0f}}));
}

TEST_F(SilentSources, PauseHoldsTime) {
  AudioSource source(device_);
  source.play(short_);
  device_.pause();
  // Twenty times the clip's length, none of which may count while paused.
  device_.update(5.0);
  EXPECT_TRUE(source.isPlaying());
  device_.resume();
  device_.update(0.25);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(SilentSources, SourceStopsItsSoundsWhenDestroyedButNotWhenMoved) {
  AudioSource kept(device_);
  {
    AudioSource first(device_);
    // Looped, so the sound cannot run out by itself and only a stop could end it.
    first.setLoop(true);
    first.play(long_);
    AudioSource moved(std::move(first));
    EXPECT_TRUE(moved.isPlaying());
    // Ownership of the sound passes on twice, by construction and by assignment. The emptied
    // sources are destroyed at the end of the block and must not stop it.
    kept = std::move(moved);
  }
  EXPECT_TRUE(kept.isPlaying());
  {
    AudioSource temporary(device_);
    temporary.setLoop(true);
    temporary.play(long_);
  }
  // Only `kept` still holds a channel.
  AudioSource probe(device_);
  // Of the 8 channels `kept` holds one, so seven one-shots fit. Had `temporary` left its loop
  // running, only six would.
  for (int i = 0; i < device_.voices() - 1; ++i) probe.playOneShot(long_);
  EXPECT_EQ(probe.playingCount(), device_.voices() - 1);
}

class FewVoices : public SilentSources {
 protected:
  FewVoices() : SilentSources(2) {}
};

TEST_F(FewVoices, SoundBeyondTheLastFreeChannelIsDroppedButTraced) {
  AudioSource source(device_);
  source.playOneShot(long_);
  source.playOneShot(long_);
  source.playOneShot(short_);
  EXPECT_EQ(source.playingCount(), 2);
  // The observer is told of the third start too, although no channel was free to play it.
  EXPECT_EQ(started_.size(), 3u);
  device_.update(1.0);
  source.playOneShot(short_);
  EXPECT_EQ(source.playingCount(), 1);
}

TEST_F(FewVoices, FinishedVoiceDoesNotControlItsChannelsNextSound) {
  const VoiceId first = device_.start(short_, 1.0f, false, SoundOp::OneShot);
  device_.update(0.5);
  const VoiceId second = device_.start(short_, 1.0f, false, SoundOp::OneShot);
  // Without the same channel in both ids the checks below would prove nothing.
  ASSERT_EQ(first.channel, second.channel);
  EXPECT_FALSE(device_.isPlaying(first));
  // An id from a finished sound must not act on the channel's new one, so a VoiceId has to carry
  // more than the channel number.
  device_.stop(first);
  EXPECT_TRUE(device_.isPlaying(second));
}

}  // namespace
}  // namespace engine
