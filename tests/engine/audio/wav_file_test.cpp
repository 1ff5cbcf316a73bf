/*
 * Writes a clip as a WAV file and reads it back with SDL, so the format is checked by an
 * independent reader, and checks that a failed write throws.
 */
#include "engine/audio/wav_file.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "tests/support/temp_folder.h"

namespace engine {
namespace {

TEST(WavFile, WritesPcmThatSdlReadsBack) {
  const AudioClip clip("ramp", {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f}, 22050);
  const korvalen::test::TempFolder folder;
  const auto file = folder / "ramp.wav";
  writeWav(clip, file);

  SDL_AudioSpec spec;
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  ASSERT_NE(SDL_LoadWAV(file.string().c_str(), &spec, &data, &bytes), nullptr) << SDL_GetError();
  EXPECT_EQ(spec.freq, 22050);
  EXPECT_EQ(spec.format, AUDIO_S16LSB);
  EXPECT_EQ(spec.channels, 1);
  // Six mono samples of two bytes each. This has to be an assertion, since the copy below writes
  // that many bytes into a vector of six.
  ASSERT_EQ(bytes, 12u);
  std::vector<Sint16> samples(6);
  SDL_memcpy(samples.data(), data, bytes);
  SDL_FreeWAV(data);
  // Full scale is 32767 on both sides, so -1 gives -32767; 0.5 * 32767 = 16383.5 rounds away from
  // zero to 16384.
  EXPECT_EQ(samples, (std::vector<Sint16>{0, 16384, -16384, 32767, -32767, 32767}));  // clamped at full scale
}

TEST(WavFile, UnwritablePlaceThrows) {
  const AudioClip clip("x", {0.0f}, 44100);
  EXPECT_THROW(writeWav(clip, "/nonexistent-folder/x.wav"), std::runtime_error);
}

}  // namespace
}  // namespace engine
