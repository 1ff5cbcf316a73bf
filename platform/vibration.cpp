#include "platform/vibration.h"

#include <SDL.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/harness/trace.h"

namespace platform {

void TracedVibration::vibrate(std::int64_t ms) {
  trace_.vibrate(ms);
  if (device_) device_->vibrate(ms);
}

void TracedVibration::cancel() {
  if (device_) device_->cancel();
}

namespace {

// Every game controller attached, rumbling both motors at full strength. Controllers are opened
// as they turn up, at the next shake, and dropped once detached; with none it does nothing.
class ControllerRumble final : public Vibration {
 public:
  ControllerRumble() = default;
  ControllerRumble(const ControllerRumble&) = delete;
  ControllerRumble& operator=(const ControllerRumble&) = delete;
  ~ControllerRumble() override {
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }

  void vibrate(std::int64_t ms) override {
    if (ms <= 0) return;
    const auto length = static_cast<Uint32>(std::min<std::int64_t>(ms, std::numeric_limits<Uint32>::max()));
    refresh();
    for (SDL_GameController* c : controllers_) SDL_GameControllerRumble(c, 0xFFFF, 0xFFFF, length);
  }

  void cancel() override {
    for (SDL_GameController* c : controllers_) SDL_GameControllerRumble(c, 0, 0, 0);
  }

 private:
  void refresh() {
    std::erase_if(controllers_, [](SDL_GameController* c) {
      if (SDL_GameControllerGetAttached(c)) return false;
      SDL_GameControllerClose(c);
      return true;
    });
    SDL_GameControllerUpdate();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (!SDL_IsGameController(i)) continue;
      const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
      const bool open = std::any_of(controllers_.begin(), controllers_.end(), [id](SDL_GameController* c) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id;
      });
      if (open) continue;
      if (SDL_GameController* c = SDL_GameControllerOpen(i)) controllers_.push_back(c);
    }
  }

  std::vector<SDL_GameController*> controllers_;
};

}  // namespace

std::unique_ptr<Vibration> makeControllerRumble() {
  // A machine without the subsystem simply has nothing to rumble.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return nullptr;
  return std::make_unique<ControllerRumble>();
}

}  // namespace platform
