#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"

namespace engine {
class World;
namespace harness {
class Trace;
}
}  // namespace engine

namespace game {

// A clip of the clip library resolved once, when the component that plays it is set up, so that
// playing it looks nothing up: its one take, or its several takes to draw from. Where the world
// has no sound device (tests) it keeps its name for the trace.
class Klip {
 public:
  Klip() = default;
  Klip(const engine::World& world, std::string_view ad);

  const std::string& ad() const { return ad_; }
  bool bos() const { return ad_.empty(); }

 private:
  friend std::optional<engine::VoiceId> sesCal(engine::World& world, const Klip& klip, float ses);

  std::string ad_;
  engine::ClipHandle tek_;                      // the clip of that name, or
  std::vector<engine::ClipHandle> secenekler_;  // its takes
  engine::AudioDevice* cihaz_ = nullptr;
  engine::harness::Trace* trace_ = nullptr;
};

// Plays a clip once; a sound with several takes plays one of them at random. Without a sound
// device the start is only written to the trace and there is no voice to follow.
std::optional<engine::VoiceId> sesCal(engine::World& world, const Klip& klip, float ses = 1);
// The same for a clip named at the call, resolved there: for sounds played now and then.
std::optional<engine::VoiceId> sesCal(engine::World& world, std::string_view klip, float ses = 1);
// The voice is still sounding: on the world's device, or on one fetched once by the caller.
bool caliyor(const engine::World& world, const std::optional<engine::VoiceId>& ses);
bool caliyor(const engine::AudioDevice* cihaz, const std::optional<engine::VoiceId>& ses);

// Vibrates the phone for `ms` milliseconds (in the trace where there is no phone).
void titres(engine::World& world, std::int64_t ms);

}  // namespace game
