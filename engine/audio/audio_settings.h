#pragma once

#include <string>

namespace engine {

struct AudioSettings {
  bool headless = false;  // never open a sound card: every device is silent
  std::string driver;     // SDL audio driver to ask for ("dummy", "pulseaudio"...); empty = default
  int frequency = 44100;
  int outputChannels = 2;  // 1 mono, 2 stereo
  int voices = 32;         // clips that can sound at the same time
  int bufferFrames = 1024;
};

}  // namespace engine
