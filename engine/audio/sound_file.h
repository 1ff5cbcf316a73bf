#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/sound_patch.h"

namespace engine {

// A parameter file that cannot be used. The message starts with the file and the place in it.
class SoundFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a sound parameter file: {"clips": [...]}, each entry one clip or, with "variants", one
// clip per variant (same layers, own name, pitch, time stretch and noise seed). The format is
// described in content/sounds/README.md. Throws SoundFileError.
std::vector<SoundPatch> readSoundFile(const std::filesystem::path& file);
std::vector<SoundPatch> parseSoundPatches(std::string_view text, std::string_view source);

// "A4" → 440 Hz; sharps '#', flats 'b', octaves -1..9. Returns 0 for text that is no note.
float noteFrequency(std::string_view note);

// Longest clip a file may describe; anything longer is a mistake in the file.
inline constexpr float kMaxClipSeconds = 10.0f;

}  // namespace engine
