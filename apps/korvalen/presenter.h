#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

union SDL_Event;

#include "engine/render/fonts.h"
#include "engine/render/frame.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"

namespace engine {
class Input;
}
namespace platform {
class LocalAdvertising;
}

namespace korvalen {

class EngineParts;

// Opens the game's window and shows `background` in it at once, so that neither black nor stale
// pixels show while the rest starts. Throws std::runtime_error when no window can be had.
std::unique_ptr<engine::render::Window> openWindow(glm::vec3 background);

// The window of a windowed run: reads its events and draws the scene into it, with the run's own
// adverts, when it has them, over everything and first to hear the mouse.
class Presenter {
 public:
  // Makes the renderer in `window` and uploads every picture.
  Presenter(EngineParts& parts, engine::Input& input, std::unique_ptr<engine::render::Window> window,
            platform::LocalAdvertising* adverts = nullptr);

  // Hands window events to the input; false once the window is closed.
  bool pumpEvents();
  // Draws a frame; saves it first when a screenshot is asked for.
  void draw(const std::optional<std::filesystem::path>& screenshot);
  glm::ivec2 size() const { return window_->drawableSize(); }
  engine::render::Renderer& renderer() { return *renderer_; }

 private:
  // Whether the adverts took a press or release of the mouse or a finger.
  bool advertsTake(const SDL_Event& event, glm::vec2 windowSize);

  EngineParts& parts_;
  engine::Input& input_;
  std::unique_ptr<engine::render::Window> window_;
  platform::LocalAdvertising* adverts_;
  bool covered_ = false;  // a full-screen advert was up at the last events
  std::unique_ptr<engine::render::Renderer> renderer_;
  engine::render::FrameDesc frame_;
};

}  // namespace korvalen
