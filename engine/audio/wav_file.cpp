/*
 * Builds the whole WAV image in memory, a 44-byte header followed by the samples, then writes it
 * in one go and checks the stream once at the end.
 */
#include "engine/audio/wav_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace engine {

namespace {

// WAV fields are little-endian whatever the machine.
void put(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>((value >> (8 * i)) & 0xff));
}

// Takes four-letter tags only and leaves out their terminating zero.
void put(std::vector<unsigned char>& out, const char (&tag)[5]) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

void writeWav(const AudioClip& clip, const std::filesystem::path& file) {
  const auto samples = clip.samples();
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  const auto rate = static_cast<std::uint32_t>(clip.sampleRate());
  std::vector<unsigned char> out;
  out.reserve(44 + dataBytes);
  put(out, "RIFF");
  // The RIFF size excludes its own tag and size field: 44 - 8 = 36 bytes of header remain.
  put(out, 36 + dataBytes, 4);
  put(out, "WAVE");
  put(out, "fmt ");
  put(out, 16, 4);  // format chunk size
  put(out, 1, 2);   // PCM
  put(out, 1, 2);   // mono
  put(out, rate, 4);
  put(out, rate * 2, 4);  // bytes per second
  put(out, 2, 2);         // bytes per frame
  put(out, 16, 2);        // bits per sample
  put(out, "data");
  put(out, dataBytes, 4);
  for (float x : samples) {
    // Clamped first, since a value past full scale would not fit 16 bits; 0.5 becomes 16384 and -1
    // becomes -32767.
    const auto value = static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f));
    put(out, static_cast<std::uint16_t>(value), 2);
  }
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  stream.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  // A failed open is caught here too, as the stream stays failed through the write.
  if (!stream) throw std::runtime_error(fmt::format("{}: cannot be written", file.string()));
}

}  // namespace engine
