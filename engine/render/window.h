#pragma once

// The game's window and its GL context, through SDL2. Created only in windowed runs; headless
// runs never touch it.

#include <filesystem>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace engine::render {

struct WindowOptions {
  std::string title = "Korvalen";
  int width = 540;
  int height = 960;
  bool resizable = true;
  bool vsync = true;
  bool hidden = false;  // for tests: a context without showing anything
  bool fullscreen = false;
  int msaaSamples = 0;  // multisampled back buffer; costly under software GL
  bool gles = false;    // ask for GLES 3.0 only, as phones have it (also to check the shaders)
};

// Where the game's screen, kept at the phone's 9:16, sits in a window of `pixels`: as large as
// fits, centred, with bars on the two other sides. Top-left origin, y down, in pixels.
struct ScreenRect {
  glm::ivec2 origin{0};
  glm::ivec2 size{0};

  bool contains(glm::vec2 point) const {
    return point.x >= origin.x && point.y >= origin.y && point.x < origin.x + size.x && point.y < origin.y + size.y;
  }
  bool operator==(const ScreenRect&) const = default;
};
ScreenRect fitPhoneScreen(glm::ivec2 pixels);

// The window as the player left it, kept between runs. A missing or broken file reads as the
// default; a write replaces the file whole or not at all.
struct WindowPlacement {
  static constexpr int kMinSide = 90;
  static constexpr int kMaxSide = 16384;

  int width = 540;  // the window's size when it is not full screen
  int height = 960;
  bool fullscreen = false;

  bool operator==(const WindowPlacement&) const = default;
};
WindowPlacement readPlacement(const std::filesystem::path& file);
bool writePlacement(const std::filesystem::path& file, const WindowPlacement& placement);

class Window {
 public:
  // Opens the window with an OpenGL 3.3 core context, or GLES 3.0 where that is all there is.
  // Throws std::runtime_error with SDL's reason when neither can be had.
  explicit Window(const WindowOptions& options = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  glm::ivec2 size() const;          // in window units
  glm::ivec2 drawableSize() const;  // in pixels, which differs on high-density screens
  void swap();
  bool setVsync(bool on);
  // Full screen at the desktop's resolution, or back to the window it was.
  void setFullscreen(bool on);
  bool fullscreen() const;
  // The size and state to open with next time.
  WindowPlacement placement() const;
  void makeCurrent();
  bool isGles() const { return gles_; }
  SDL_Window* handle() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool gles_ = false;
  glm::ivec2 windowed_{0};  // the size before going full screen
};

}  // namespace engine::render
