/*
 * Plays two shipped clips through a component on a headless device and follows them until they
 * end. The world is given the device and the clip library first, then the object is made, its
 * fields are set and it is initialised, and only then does it play. A start observer on the device
 * records the clip names, which shows what really reached the device, while update moves time on
 * without waiting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/clip_library.h"
#include "engine/audio/scene/audio_source_component.h"
#include "engine/core/world.h"
#include "tests/support/types.h"

namespace engine {
namespace {

TEST(AudioSourceComponent, PlaysItsNamedClipOnTheSilentDeviceUntilItEnds) {
  AudioSettings settings;
  settings.headless = true;
  AudioDevice device(settings);
  ClipLibrary clips = ClipLibrary::load(std::string(KORVALEN_SOURCE_DIR) + "/content/sounds");
  World world(korvalen::test::typesOnce(
      [](TypeRegistry& t) { registerAudioTypes(t); }));  // made after the device it plays on, so that it goes first
  world.provide<AudioDevice>(&device);
  world.provide<ClipLibrary>(&clips);
  std::vector<std::string> started;
  device.setStartObserver([&](const SoundStart& s) { started.emplace_back(s.clip); });

  GameObject& o = world.createObject("Kaynak");
  auto& source = o.addComponent<AudioSourceComponent>();
  source.clip = "para";
  source.volume = 0.5f;
  world.initialise(o);
  source.Play();
  source.playOneShot(source.findClip("emoji"));
  EXPECT_TRUE(source.isPlaying());
  // The order matters too: the one-shot starts after the main clip and does not replace its entry.
  EXPECT_EQ(started, (std::vector<std::string>{"para", "emoji"}));
  device.update(5.0);  // longer than both clips
  EXPECT_FALSE(source.isPlaying());
  source.playOneShot(source.findClip("no such clip"));  // nothing to play, nothing breaks
  // The count is still two, so the unknown name never reached the device as a start.
  EXPECT_EQ(started.size(), 2u);
}

}  // namespace
}  // namespace engine
