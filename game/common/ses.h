#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/audio/audio_device.h"

namespace engine {
class World;
}

namespace game {

// Plays a clip of the clip library once, by its name; a sound with several takes plays one of them
// at random. Where the world has no sound device (tests) the start is only written to the trace and
// there is no voice to follow.
std::optional<engine::VoiceId> sesCal(engine::World& world, std::string_view klip, float ses = 1);
// The voice is still sounding.
bool caliyor(const engine::World& world, const std::optional<engine::VoiceId>& ses);

// Vibrates the phone for `ms` milliseconds (in the trace where there is no phone).
void titres(engine::World& world, std::int64_t ms);

}  // namespace game
