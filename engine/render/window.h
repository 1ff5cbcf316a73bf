#pragma once

// The game's window and its GL context, through SDL2. Created only in windowed runs; headless
// runs never touch it.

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
  int msaaSamples = 0;  // multisampled back buffer; costly under software GL
  bool gles = false;    // ask for GLES 3.0 only, as phones have it (also to check the shaders)
};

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
  void makeCurrent();
  bool isGles() const { return gles_; }
  SDL_Window* handle() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool gles_ = false;
};

}  // namespace engine::render
