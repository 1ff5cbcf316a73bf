#pragma once

// A player at the virtual display: the mouse and keys through the XTest extension, and what a
// window manager would do to the game's window (resize it, take its focus away). Xlib is looked up
// at run time, so the tests build without its headers.

#include <dlfcn.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

class XSession {
 public:
  XSession() {
    x11_ = dlopen("libX11.so.6", RTLD_NOW);
    xtst_ = dlopen("libXtst.so.6", RTLD_NOW);
    if (!x11_ || !xtst_) return;
    const bool found = look(x11_, "XOpenDisplay", open_) && look(x11_, "XCloseDisplay", close_) &&
                       look(x11_, "XSync", sync_) && look(x11_, "XDefaultRootWindow", root_) &&
                       look(x11_, "XQueryTree", tree_) && look(x11_, "XFetchName", name_) &&
                       look(x11_, "XFree", free_) && look(x11_, "XMoveResizeWindow", resize_) &&
                       look(x11_, "XGetGeometry", geometry_) && look(x11_, "XSetInputFocus", focus_) &&
                       look(x11_, "XKeysymToKeycode", keycode_) && look(xtst_, "XTestFakeMotionEvent", motion_) &&
                       look(xtst_, "XTestFakeButtonEvent", button_) && look(xtst_, "XTestFakeKeyEvent", key_) &&
                       look(x11_, "XGetImage", image_) && look(x11_, "XGetPixel", pixel_);
    if (found) display_ = open_(nullptr);
  }
  ~XSession() {
    if (display_) close_(display_);
    if (xtst_) dlclose(xtst_);
    if (x11_) dlclose(x11_);
  }
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  bool available() const { return display_ != nullptr; }

  // The game's top-level window, once it is there (0 until then).
  unsigned long gameWindow() {
    unsigned long rootWindow = 0, parent = 0, found = 0;
    unsigned long* children = nullptr;
    unsigned count = 0;
    if (!tree_(display_, root_(display_), &rootWindow, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
      char* title = nullptr;
      if (name_(display_, children[i], &title) && title) {
        if (std::strcmp(title, "Korvalen") == 0) found = children[i];
        free_(title);
      }
    }
    if (children) free_(children);
    return found;
  }
  // Waits up to `seconds` for the game's window.
  unsigned long waitForGameWindow(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (const unsigned long w = gameWindow()) return w;
      pause(50);
    }
    return 0;
  }

  struct Geometry {
    int x = 0, y = 0;
    unsigned width = 0, height = 0;
  };
  Geometry geometry(unsigned long window) {
    Geometry g;
    unsigned long rootWindow = 0;
    unsigned border = 0, depth = 0;
    geometry_(display_, window, &rootWindow, &g.x, &g.y, &g.width, &g.height, &border, &depth);
    return g;
  }

  // What the screen shows in a rectangle of it: RGBA, top row first.
  std::vector<std::uint8_t> capture(int left, int top, unsigned width, unsigned height) {
    constexpr unsigned long kAllPlanes = ~0ul;
    constexpr int kZPixmap = 2;
    std::vector<std::uint8_t> rgba;
    void* image = image_(display_, root_(display_), left, top, width, height, kAllPlanes, kZPixmap);
    if (!image) return rgba;
    rgba.reserve(static_cast<std::size_t>(width) * height * 4);
    for (unsigned y = 0; y < height; ++y) {
      for (unsigned x = 0; x < width; ++x) {
        const unsigned long p = pixel_(image, static_cast<int>(x), static_cast<int>(y));
        rgba.insert(rgba.end(), {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                                 static_cast<std::uint8_t>(p), 255});
      }
    }
    // An XImage is its header and its pixels, both from Xlib's allocator.
    struct Header {
      int width, height, xoffset, format;
      char* data;
    };
    free_(static_cast<Header*>(image)->data);
    free_(image);
    return rgba;
  }

  // To the screen's top left corner, so that all of it shows.
  void resize(unsigned long window, unsigned width, unsigned height) {
    resize_(display_, window, 0, 0, width, height);
    sync_(display_, 0);
  }
  // Focus to the game's window, or away from every window.
  void focus(unsigned long window) {
    constexpr int kRevertToNone = 0;
    focus_(display_, window, kRevertToNone, 0);
    sync_(display_, 0);
  }

  void moveTo(int x, int y) {
    motion_(display_, -1, x, y, 0);
    sync_(display_, 0);
  }
  void button(bool down) {
    button_(display_, 1, down ? 1 : 0, 0);
    sync_(display_, 0);
  }
  // A left click at a point of the screen.
  void click(int x, int y) {
    moveTo(x, y);
    pause(80);
    button(true);
    pause(80);
    button(false);
  }
  // X keysyms: space is 0x20, F11 is 0xffc8.
  void key(unsigned long keysym, bool down) {
    key_(display_, keycode_(display_, keysym), down ? 1 : 0, 0);
    sync_(display_, 0);
  }
  void press(unsigned long keysym) {
    key(keysym, true);
    pause(60);
    key(keysym, false);
  }

  static void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

 private:
  template <class F>
  static bool look(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
  }

  void* x11_ = nullptr;
  void* xtst_ = nullptr;
  void* display_ = nullptr;
  void* (*open_)(const char*) = nullptr;
  int (*close_)(void*) = nullptr;
  int (*sync_)(void*, int) = nullptr;
  unsigned long (*root_)(void*) = nullptr;
  int (*tree_)(void*, unsigned long, unsigned long*, unsigned long*, unsigned long**, unsigned*) = nullptr;
  int (*name_)(void*, unsigned long, char**) = nullptr;
  int (*free_)(void*) = nullptr;
  int (*resize_)(void*, unsigned long, int, int, unsigned, unsigned) = nullptr;
  int (*geometry_)(void*, unsigned long, unsigned long*, int*, int*, unsigned*, unsigned*, unsigned*,
                   unsigned*) = nullptr;
  int (*focus_)(void*, unsigned long, int, unsigned long) = nullptr;
  unsigned char (*keycode_)(void*, unsigned long) = nullptr;
  int (*motion_)(void*, int, int, int, unsigned long) = nullptr;
  int (*button_)(void*, unsigned, int, unsigned long) = nullptr;
  int (*key_)(void*, unsigned, int, unsigned long) = nullptr;
  void* (*image_)(void*, unsigned long, int, int, unsigned, unsigned, unsigned long, int) = nullptr;
  unsigned long (*pixel_)(void*, int, int) = nullptr;
};

}  // namespace e2e
