#include "engine/audio/mixer_output.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

int mixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<MixerOutput> MixerOutput::open(const AudioSettings& settings, std::string& reason) {
  // Set every time, so that a driver asked for once does not stick to later devices.
  SDL_SetHint(SDL_HINT_AUDIODRIVER, settings.driver.empty() ? nullptr : settings.driver.c_str());
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    reason = std::string("no audio driver: ") + SDL_GetError();
    return nullptr;
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&frequency, &format, &channels) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    reason = "the audio output is already open";
    return nullptr;
  }
  // No format changes allowed: SDL converts to the card, and clips are converted once to this.
  if (Mix_OpenAudioDevice(settings.frequency, AUDIO_S16SYS, settings.outputChannels, settings.bufferFrames, nullptr,
                          0) != 0) {
    reason = std::string("no audio device: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  const int allocated = Mix_AllocateChannels(settings.voices);
  return std::unique_ptr<MixerOutput>(new MixerOutput(settings.frequency, settings.outputChannels, allocated));
}

MixerOutput::MixerOutput(int frequency, int outputChannels, int channels)
    : frequency_(frequency), outputChannels_(outputChannels), channels_(channels) {}

MixerOutput::~MixerOutput() {
  Mix_HaltChannel(-1);
  for (auto& [clip, converted] : converted_) Mix_FreeChunk(converted.chunk);
  converted_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerOutput::chunkFor(const ClipHandle& clip) {
  if (const auto found = converted_.find(clip.get()); found != converted_.end()) return found->second.chunk;

  Converted converted{clip, {}, nullptr};
  SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_F32SYS, 1, clip->sampleRate(), AUDIO_S16SYS,
                                               static_cast<Uint8>(outputChannels_), frequency_);
  if (stream == nullptr) return nullptr;
  // The resampler holds back the last few milliseconds even when flushed, so the clip goes in
  // with silence behind it and comes out cut to its own length.
  const std::span<const float> samples = clip->samples();
  const std::vector<float> padding(static_cast<std::size_t>(clip->sampleRate() / 20 + 64), 0.0f);
  const bool put = SDL_AudioStreamPut(stream, samples.data(), static_cast<int>(samples.size_bytes())) == 0 &&
                   SDL_AudioStreamPut(stream, padding.data(), static_cast<int>(padding.size() * sizeof(float))) == 0 &&
                   SDL_AudioStreamFlush(stream) == 0;
  if (put) {
    const auto frames =
        static_cast<std::size_t>(std::llround(static_cast<double>(samples.size()) * frequency_ / clip->sampleRate()));
    converted.pcm.resize(frames * static_cast<std::size_t>(outputChannels_) * sizeof(Sint16));
    const int got = SDL_AudioStreamGet(stream, converted.pcm.data(), static_cast<int>(converted.pcm.size()));
    converted.pcm.resize(static_cast<std::size_t>(std::max(got, 0)));
  }
  SDL_FreeAudioStream(stream);
  if (converted.pcm.empty()) return nullptr;

  // The chunk borrows the samples, which stay in `converted_` as long as the chunk lives.
  converted.chunk = Mix_QuickLoad_RAW(converted.pcm.data(), static_cast<Uint32>(converted.pcm.size()));
  if (converted.chunk == nullptr) return nullptr;
  return converted_.emplace(clip.get(), std::move(converted)).first->second.chunk;
}

bool MixerOutput::busy(int channel) const { return Mix_Playing(channel) != 0; }

bool MixerOutput::play(int channel, const ClipHandle& clip, float volume, bool loop) {
  Mix_Chunk* chunk = chunkFor(clip);
  if (chunk == nullptr) return false;
  Mix_Volume(channel, mixerVolume(volume));
  return Mix_PlayChannel(channel, chunk, loop ? -1 : 0) == channel;
}

void MixerOutput::halt(int channel) { Mix_HaltChannel(channel); }

void MixerOutput::setVolume(int channel, float volume) { Mix_Volume(channel, mixerVolume(volume)); }

void MixerOutput::setPaused(bool paused) {
  if (paused) {
    Mix_Pause(-1);
  } else {
    Mix_Resume(-1);
  }
}

}  // namespace engine
