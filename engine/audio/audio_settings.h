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
  // Start silent and open the card only at AudioDevice::openCard(): opening one can take a tenth
  // of a second, which a start-up would rather spend after its first picture shows.
  bool cardLater = false;
};

}  // namespace engine
