#pragma once

#include <filesystem>

#include "engine/audio/audio_clip.h"

namespace engine {

// Writes a clip as a 16-bit mono PCM WAV file, for listening to it outside the game. Throws
// std::runtime_error when the file cannot be written.
void writeWav(const AudioClip& clip, const std::filesystem::path& file);

}  // namespace engine
