#pragma once

// The rendering backend: draws a FrameDesc with OpenGL 3.3 core (or GLES 3.0) into an offscreen
// picture, then shows it in the window. Its header needs no GL; create it only in windowed runs,
// once a GL context is current (see Window).

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/fonts.h"
#include "engine/render/frame.h"
#include "engine/render/image.h"
#include "engine/render/stats.h"

namespace engine::render {

struct RendererOptions {
  int shadowMapSize = 1024;
  bool softShadows = false;     // four filtered lookups a pixel instead of one: wider edges, slower
  bool sortOpaqueBoxes = true;  // near boxes first, so hidden pixels are not shaded
  // Draw into a picture of the renderer's own and copy it to the window with present(), instead
  // of straight into the window's back buffer. Costs a copy a frame; allows multisampling apart
  // from the window's.
  bool offscreen = false;
  int msaaSamples = 0;  // offscreen only; 0 or 1: none
};

class Renderer {
 public:
  // Throws std::runtime_error when the context lacks what the renderer needs.
  explicit Renderer(Fonts& fonts, RendererOptions options = {});
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Pictures from RGBA pixels, top row first. Bad sizes give the empty id.
  TextureId createTexture(int width, int height, std::span<const std::uint8_t> rgba, TextureOptions options = {});
  bool updateTexture(TextureId id, int width, int height, std::span<const std::uint8_t> rgba);
  void destroyTexture(TextureId id);
  glm::ivec2 textureSize(TextureId id) const;

  // Draws the frame, `size` pixels large: the cameras in order (those over the interface last),
  // with the 2D interface between them. Straight into the window, `size` is its drawable size.
  void render(const FrameDesc& frame, glm::ivec2 size);
  // Offscreen: copies the last frame onto the window, stretched to `windowSize`, its lower left
  // corner at `at` (window pixels, y up). Otherwise the frame is already there and this does
  // nothing. The window's swap follows either way.
  void present(glm::ivec2 windowSize, glm::ivec2 at = glm::ivec2(0));

  const FrameStats& stats() const;
  // The last frame, top row first. Straight into the window, call it before the swap.
  Image readPixels() const;
  bool saveScreenshot(const std::string& path, std::string* error = nullptr) const;
  // The GL renderer and version, for logs.
  std::string describeContext() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::render
