/*
 * Opens the SDL window with its GL context, fits the 9:16 screen into it and keeps its placement
 * in a small text file. The constructor picks a display driver, starts SDL video, then tries
 * desktop GL and GLES in turn until one yields a context; the other Window methods rely on that
 * window and context existing. setFullscreen() records the windowed size that placement() later
 * reports. fitPhoneScreen() and the two placement file functions stand alone and need no window.
 */
#include "engine/render/window.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include <SDL.h>
#include <fmt/format.h>

namespace engine::render {

namespace {

// SDL reads these attributes when a window and its context are created, so this has to run before
// each attempt.
void requestContext(bool gles, int samples) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
}

// A variable set to an empty string counts as not set.
bool set(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

}  // namespace

Window::Window(const WindowOptions& options) {
  // Without a display SDL falls back to a window that shows nowhere, after each display library
  // has printed why it could not connect; so only the servers the environment names are tried.
  // A driver asked for by name is the caller's business.
  if (!set("SDL_VIDEODRIVER")) {
    const bool x11 = set("DISPLAY"), wayland = set("WAYLAND_DISPLAY");
    if (!x11 && !wayland) throw std::runtime_error("no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
    // SDL tries the listed drivers in order, so X11 is preferred where both servers are named.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 && wayland ? "x11,wayland" : x11 ? "x11" : "wayland");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw std::runtime_error(fmt::format("no display: cannot reach the display server ({})", SDL_GetError()));
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

  std::string reason;
  // Desktop GL comes first and GLES second; options.gles skips the first. Each attempt makes its
  // own window, because the attributes are already applied when a window is created.
  for (const bool gles : {false, true}) {
    if (options.gles && !gles) continue;
    requestContext(gles, options.msaaSamples);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (window_ == nullptr) {
      reason = SDL_GetError();
      continue;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ != nullptr) {
      gles_ = gles;
      break;
    }
    // Copied at once, since later SDL calls may overwrite the message. If both attempts fail, the
    // exception carries the reason of the last one.
    reason = SDL_GetError();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (context_ == nullptr) {
    // The destructor does not run for a constructor that throws, so the video subsystem is
    // released here.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error(fmt::format("cannot create an OpenGL 3.3 or GLES 3.0 window: {}", reason));
  }
  SDL_GL_MakeCurrent(window_, context_);
  // The swap interval applies to the current context, so this must follow SDL_GL_MakeCurrent.
  setVsync(options.vsync);
  // Going full screen only after the window exists lets setFullscreen() note its ordinary size
  // first.
  if (options.fullscreen) setFullscreen(true);
}

Window::~Window() {
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

// True when SDL accepted one of the requested intervals.
bool Window::setVsync(bool on) {
  if (!on) return SDL_GL_SetSwapInterval(0) == 0;
  // Adaptive first: a late frame tears rather than waiting a whole refresh.
  return SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

void Window::makeCurrent() { SDL_GL_MakeCurrent(window_, context_); }

void Window::setFullscreen(bool on) {
  // Without this return, a second call with true would overwrite windowed_ with the full-screen
  // size.
  if (on == fullscreen()) return;
  if (on) windowed_ = size();
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// SDL's desktop flag includes the plain full-screen bit, so this test is true for either kind of
// full screen.
bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

WindowPlacement Window::placement() const {
  const bool full = fullscreen();
  // Full screen, the size kept is the one the window goes back to.
  const glm::ivec2 windowed = full ? windowed_ : size();
  return {windowed.x, windowed.y, full};
}

// An empty or negative size gives an empty rectangle. For 1920x1080 the screen is 607x1080 at x
// 656; for 540x1200 it is 540x960 at y 120. The products are 64-bit so that large sizes cannot
// overflow, and the shorter side stays at least 1 pixel.
ScreenRect fitPhoneScreen(glm::ivec2 pixels) {
  if (pixels.x <= 0 || pixels.y <= 0) return {};
  ScreenRect r;
  // Wider than 9:16 gives bars left and right; taller, above and below.
  if (static_cast<long long>(pixels.x) * 16 > static_cast<long long>(pixels.y) * 9) {
    r.size = {std::max(1, static_cast<int>(static_cast<long long>(pixels.y) * 9 / 16)), pixels.y};
  } else {
    r.size = {pixels.x, std::max(1, static_cast<int>(static_cast<long long>(pixels.x) * 16 / 9))};
  }
  r.origin = (pixels - r.size) / 2;
  return r;
}

WindowPlacement readPlacement(const std::filesystem::path& file) {
  std::ifstream in(file);
  WindowPlacement p;
  int fullscreen = 0;
  std::string rest;
  // The file must hold exactly three integers, the last being 0 or 1; a further word rejects it.
  // Returning a fresh value drops whatever was already read into p.
  if (!(in >> p.width >> p.height >> fullscreen) || (in >> rest) || (fullscreen != 0 && fullscreen != 1)) return {};
  const auto fits = [](int side) { return side >= WindowPlacement::kMinSide && side <= WindowPlacement::kMaxSide; };
  if (!fits(p.width) || !fits(p.height)) return {};
  p.fullscreen = fullscreen == 1;
  return p;
}

bool writePlacement(const std::filesystem::path& file, const WindowPlacement& placement) {
  std::filesystem::path part = file;
  // The temporary file sits beside the target, which keeps the rename within one folder.
  part += ".part";
  {
    std::ofstream out(part, std::ios::trunc);
    out << placement.width << ' ' << placement.height << ' ' << (placement.fullscreen ? 1 : 0) << '\n';
    // Flushing brings out write errors while they can still be checked; the enclosing block then
    // closes the stream before the rename.
    out.flush();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(part, ignored);
      return false;
    }
  }
  // A rename replaces the old file whole: a crash leaves the old one or the new one.
  std::error_code error;
  std::filesystem::rename(part, file, error);
  if (error) std::filesystem::remove(part, error);
  return !error;
}

}  // namespace engine::render
