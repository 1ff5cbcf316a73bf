#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <glm/glm.hpp>

union SDL_Event;

#include "engine/harness/recording.h"
#include "engine/render/fonts.h"
#include "engine/render/frame.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"

namespace platform {
class LocalAdvertising;
}

namespace korvalen {

class EngineParts;

// Opens the game's window as `placement` says and shows `background` in it at once, so that
// neither black nor stale pixels show while the rest starts. Throws std::runtime_error when no
// window can be had.
std::unique_ptr<engine::render::Window> openWindow(glm::vec3 background,
                                                   const engine::render::WindowPlacement& placement);

// The window of a windowed run: turns its events into the game's and draws the scene into it, at
// the phone's 9:16 with bars beside it, and the run's own adverts, when it has them, over all.
class Presenter {
 public:
  // Makes the renderer in `window` and uploads every picture. `background` colours the bars
  // while no camera gives the scene's own.
  Presenter(EngineParts& parts, std::unique_ptr<engine::render::Window> window, platform::LocalAdvertising* adverts,
            glm::vec3 background);

  // The window's events since the last call, in the game's terms. While the window has lost the
  // player (focus, minimised) this waits, until they are back or the window is closed: the game
  // stands still meanwhile.
  std::span<const engine::harness::HostEvent> pumpEvents();
  // Draws a frame; saves it first when a screenshot is asked for.
  void draw(const std::optional<std::filesystem::path>& screenshot);
  // The game's screen in pixels, as of the last events.
  glm::ivec2 size() const { return screen_.size; }
  engine::render::Renderer& renderer() { return *renderer_; }
  engine::render::WindowPlacement placement() const { return window_->placement(); }

 private:
  void read(const SDL_Event& event);
  // A point of the window, in its units, in the game's screen pixels.
  glm::vec2 toScreen(glm::vec2 windowPoint) const;
  void push(engine::harness::HostEvent::Kind kind, glm::vec2 at = glm::vec2(0.0f));
  void noticeAway();
  // The last frame into the window again, with its bars.
  void present();

  EngineParts& parts_;
  std::unique_ptr<engine::render::Window> window_;
  platform::LocalAdvertising* adverts_;
  glm::vec3 background_;
  glm::vec3 bars_;
  std::unique_ptr<engine::render::Renderer> renderer_;
  engine::render::FrameDesc frame_;
  engine::render::ScreenRect screen_;
  std::vector<engine::harness::HostEvent> events_;
  bool focused_ = true;
  bool minimised_ = false;
  bool away_ = false;
  std::chrono::steady_clock::time_point awaySince_;
  bool mouseHeld_ = false;  // the left button came down on the game, not on a bar
  bool closed_ = false;
};

}  // namespace korvalen
