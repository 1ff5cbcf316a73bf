/*
 * Draws a frame with OpenGL: ordinary cameras first, then the interface, then the cameras marked
 * to lie over it. Each camera renders its shadow map, clears its part of the target, and draws
 * opaque boxes, sky, clouds, translucent boxes and overlays in that order. The picture goes either
 * to an offscreen target, resolved at the end of render and copied to the window by present, or
 * straight to the window's framebuffer. The cleared flag is shared by the cameras of a frame, so
 * that the whole target is cleared at least once before anything relies on it. Passes share GL
 * state, so depth and scissor settings are set or restored around them.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>
#include <glm/ext/matrix_clip_space.hpp>

#include "engine/render/box_pass.h"
#include "engine/render/camera_math.h"
#include "engine/render/clouds.h"
#include "engine/render/gl_objects.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/overlay_pass.h"
#include "engine/render/render_target.h"
#include "engine/render/sky_pass.h"
#include "engine/render/textures.h"
#include "engine/render/ui_pass.h"

namespace engine::render {

namespace {

// Maps the light's clip space to shadow map coordinates in [0, 1].
const glm::mat4 kClipToTexture(0.5f, 0.0f, 0.0f, 0.0f,  //
                               0.0f, 0.5f, 0.0f, 0.0f,  //
                               0.0f, 0.0f, 0.5f, 0.0f,  //
                               0.5f, 0.5f, 0.5f, 1.0f);

// Packs start, the inverse of the length, and an on switch: fog from 10 to 60 gives (10, 0.02, 1).
// The lower limit on the span avoids dividing by zero when start and end meet.
glm::vec3 fogUniform(const Fog& fog, bool on) {
  const float span = std::max(fog.end - fog.start, 1e-3f);
  return {fog.start, 1.0f / span, on && fog.enabled ? 1.0f : 0.0f};
}

}  // namespace

// Owns the passes, textures and targets, and the state of the current frame. It is built only
// after the constructor has checked the context version and clamped the shadow map size.
struct Renderer::Impl {
  Impl(Fonts& f, RendererOptions o) : fonts(f), options(o), atlas(f), boxes(o.softShadows) {}

  void drawCamera(const CameraDesc& desc, const Environment& env, glm::ivec2 size);
  // glClear obeys the scissor box and the depth mask, so both are reset first; otherwise part of
  // the target or its depth could survive.
  void clearTarget(glm::ivec2 size) {
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer());
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    cleared = true;
  }
  // Framebuffer 0 is the window's own. Drawing and reading differ when the target is multisampled,
  // and the read side is current only after resolve.
  GLuint drawFramebuffer() const { return options.offscreen ? target.drawFramebuffer() : 0; }
  GLuint readFramebuffer() const { return options.offscreen ? target.resolvedFramebuffer() : 0; }
  void drawClouds(const Camera& camera, float aspect, const Environment& env, glm::vec3 toLight);

  Fonts& fonts;
  RendererOptions options;
  TextureTable textures;
  GlyphAtlas atlas;
  RenderTarget target;
  ShadowMap shadowMap;
  BoxPass boxes;
  SkyPass sky;
  OverlayPass overlay;
  UiPass ui;
  FrameStats stats;
  // Size of the last frame rendered. It stays zero until the first render, which makes readPixels
  // return an empty image.
  glm::ivec2 size{0};
  bool cleared = false;  // whether this frame's target has been cleared yet
  std::vector<BoxInstance> clouds;
};

void Renderer::Impl::drawClouds(const Camera& camera, float aspect, const Environment& env, glm::vec3 toLight) {
  const CloudLayer& layer = env.sky.clouds;
  if (layer.count <= 0) return;
  buildClouds(layer, clouds);
  // Sky space: the camera's turn only, so clouds stay at the horizon however far it travels.
  Camera skyCamera = camera;
  skyCamera.position = glm::vec3(0.0f);
  // An orthographic camera has no field of view of use here, so the clouds are seen through a
  // perspective one of 60 degrees instead.
  skyCamera.orthographic = false;
  skyCamera.nearPlane = 1.0f;
  skyCamera.farPlane = layer.distance * 3.0f;
  if (camera.orthographic) skyCamera.fieldOfView = 60.0f;
  BoxLighting lighting;
  lighting.viewProjection = projectionMatrix(skyCamera, aspect) * viewMatrix(skyCamera);
  lighting.toLight = toLight;
  lighting.lightColor = env.light.color * env.light.intensity;
  lighting.ambientSky = glm::vec3(1.0f);
  lighting.ambientGround = glm::mix(env.sky.horizon, glm::vec3(0.8f), 0.4f);
  lighting.verticalShade = 0.12f;
  lighting.atFarPlane = true;
  // Cleared depth is 1, so a fragment lying exactly on the far plane passes only with LEQUAL.
  // Writes are off to leave the boxes' depth alone, and both settings are put back for the
  // translucent boxes that follow.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  boxes.drawList(clouds, lighting, stats);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

// Shadows come before the target is bound, because that pass uses its own framebuffer and
// viewport. Lighting is filled in afterwards, when it is known whether the shadow map was drawn.
void Renderer::Impl::drawCamera(const CameraDesc& desc, const Environment& env, glm::ivec2 size) {
  const Camera& camera = desc.camera;
  const PixelRect rect = viewportPixels(camera.viewport, size);
  // Returns before clearing anything; if every camera ends here, render clears the target itself.
  if (rect.width <= 0 || rect.height <= 0) return;
  ++stats.cameras;
  const float aspect = static_cast<float>(rect.width) / static_cast<float>(rect.height);
  const glm::mat4 viewProjection = projectionMatrix(camera, aspect) * viewMatrix(camera);
  const glm::vec3 forward = camera.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
  glm::vec3 lightDirection = env.light.direction;
  // A direction shorter than about 0.0001 cannot be normalised reliably, so light falls straight
  // down instead.
  if (glm::dot(lightDirection, lightDirection) < 1e-8f) lightDirection = {0.0f, -1.0f, 0.0f};
  lightDirection = glm::normalize(lightDirection);

  const bool shadows = env.shadows.enabled && camera.shadows && !desc.boxes.empty();
  ShadowFit fit;
  BoxPass::ShadowVolume volume;
  if (shadows) {
    fit = fitShadow(camera, aspect, lightDirection, options.shadowMapSize);
    volume.viewProjection = fit.viewProjection;
    // The light direction stretched over the fitted depth, so that boxes outside the view whose
    // shadows may fall into it can be considered.
    volume.sweep = lightDirection * fit.depth;
  }
  // Must run before casterCount and the box draws of this camera, which are not given the boxes
  // again.
  boxes.prepare(desc.boxes, viewProjection, camera.position, forward, shadows ? &volume : nullptr,
                options.sortOpaqueBoxes);
  stats.boxesSubmitted += static_cast<int>(desc.boxes.size());

  // With no casters the pass is skipped, and lighting below is told shadows are off, so an old map
  // from another camera is not read.
  const bool castersDrawn = shadows && boxes.casterCount() > 0;
  if (castersDrawn) {
    shadowMap.resize(options.shadowMapSize);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowMap.framebuffer());
    glViewport(0, 0, shadowMap.size(), shadowMap.size());
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    // Clearing depth has no effect while depth writes are masked.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, so that lit faces do not shadow
    // themselves through rounding.
    glPolygonOffset(1.5f, 2.0f);
    boxes.drawShadowCasters(fit.viewProjection, lightDirection, stats);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer());
  const bool whole = rect.x == 0 && rect.y == 0 && rect.width == size.x && rect.height == size.y;
  // A camera that covers everything and clears colour does the first clear itself, which saves
  // doing it twice.
  const bool fillsTarget = whole && (camera.clear == ClearMode::Sky || camera.clear == ClearMode::Color);
  if (!cleared && !fillsTarget) clearTarget(size);
  // Viewport rectangles count from the top, GL from the bottom: a strip 150 high at the top of a
  // 600 high target starts at 450.
  const int glY = size.y - rect.y - rect.height;
  glViewport(rect.x, glY, rect.width, rect.height);
  // A whole-target clear is nearly free in software GL; a scissored one writes every pixel.
  if (!whole) {
    // glClear ignores the viewport, so without the scissor a small camera would wipe the pictures
    // of the others.
    glScissor(rect.x, glY, rect.width, rect.height);
    glEnable(GL_SCISSOR_TEST);
  }
  glDepthMask(GL_TRUE);
  glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, camera.clearColor.a);
  switch (camera.clear) {
    case ClearMode::Sky:  // the sky is drawn after the opaque boxes, into what they leave open
    case ClearMode::Color: glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); break;
    // Keeps the colours already there and lets this camera draw in front of them whatever their
    // depth.
    case ClearMode::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
    case ClearMode::None: break;
  }
  cleared = true;
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);

  BoxLighting lighting;
  lighting.viewProjection = viewProjection;
  lighting.cameraPosition = camera.position;
  // The last component tells the two cases apart: 1 for a fixed direction towards the viewer, as
  // orthographic rays are parallel, and 0 for an eye position.
  lighting.viewer = camera.orthographic ? glm::vec4(-forward, 1.0f) : glm::vec4(camera.position, 0.0f);
  lighting.toLight = -lightDirection;
  lighting.lightColor = env.light.color * env.light.intensity;
  lighting.ambientSky = env.ambientSky;
  lighting.ambientGround = env.ambientGround;
  lighting.verticalShade = env.verticalShade;
  lighting.shadowsOn = castersDrawn;
  // Matches shadowsOn; the matrix and offsets below are set either way.
  lighting.shadowTexture = castersDrawn ? shadowMap.texture() : 0;
  lighting.shadowMatrix = kClipToTexture * fit.viewProjection;
  lighting.shadowNormalOffset = fit.texelSize * 1.5f;
  // Half a texel in texture coordinates, scaled by softness: with softness 1 and a 2048 map, about
  // 0.00024.
  lighting.shadowTexel = glm::vec2(env.shadows.softness * 0.5f / static_cast<float>(options.shadowMapSize));
  lighting.shadowStrength = std::clamp(env.shadows.strength, 0.0f, 1.0f);
  lighting.fog = fogUniform(env.fog, camera.fog);
  lighting.fogColor = env.fog.color;
  boxes.drawOpaque(lighting, stats);
  if (camera.clear == ClearMode::Sky) {
    sky.draw(camera, aspect, env.sky, env.light, stats);
    drawClouds(camera, aspect, env, -lightDirection);
  }
  // Drawn after the sky and clouds because these boxes blend with whatever is behind them.
  boxes.drawTranslucent(lighting, stats);

  OverlayView view;
  view.viewProjection = viewProjection;
  view.eye = camera.position;
  view.right = camera.rotation * glm::vec3(1.0f, 0.0f, 0.0f);
  view.up = camera.rotation * glm::vec3(0.0f, 1.0f, 0.0f);
  view.forward = forward;
  view.orthographic = camera.orthographic;
  view.fog = lighting.fog;
  view.fogColor = env.fog.color;
  overlay.draw(desc, view, textures, atlas, fonts, stats);
}

Renderer::Renderer(Fonts& fonts, RendererOptions options) {
  GLint major = 0;
  // The query exists from GL 3.0 on. An older context leaves major at 0 and is refused here.
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  if (major < 3) {
    throw std::runtime_error(fmt::format("OpenGL 3.3 or GLES 3.0 needed, the context has {}",
                                         reinterpret_cast<const char*>(glGetString(GL_VERSION))));
  }
  options.shadowMapSize = std::clamp(options.shadowMapSize, 256, 4096);
  impl_ = std::make_unique<Impl>(fonts, options);
}

// Defined here, where Impl is complete, since deleting it needs the full type.
Renderer::~Renderer() = default;

TextureId Renderer::createTexture(int width, int height, std::span<const std::uint8_t> rgba, TextureOptions options) {
  return impl_->textures.create(width, height, rgba, options);
}

bool Renderer::updateTexture(TextureId id, int width, int height, std::span<const std::uint8_t> rgba) {
  return impl_->textures.update(id, width, height, rgba);
}

void Renderer::destroyTexture(TextureId id) { impl_->textures.destroy(id); }

glm::ivec2 Renderer::textureSize(TextureId id) const { return impl_->textures.size(id); }

void Renderer::render(const FrameDesc& frame, glm::ivec2 size) {
  Impl& r = *impl_;
  r.stats = {};
  r.atlas.beginFrame();
  // A minimised window may report zero; one pixel keeps the aspect ratio and the target valid.
  size = glm::max(size, glm::ivec2(1));
  r.size = size;
  if (r.options.offscreen) r.target.resize(size, r.options.msaaSamples);

  // Cleared by the first camera, after its shadow pass, so the clear is not flushed alone.
  r.cleared = false;
  for (std::size_t i = 0; i < frame.cameraCount(); ++i) {
    if (!frame.camera(i).camera.overInterface) r.drawCamera(frame.camera(i), frame.environment, size);
  }
  // Nothing was cleared if there was no camera or each had an empty viewport. The interface would
  // then be drawn over leftovers.
  if (!r.cleared) r.clearTarget(size);
  glBindFramebuffer(GL_FRAMEBUFFER, r.drawFramebuffer());
  r.ui.draw(frame.ui, size, r.textures, r.atlas, r.fonts, r.stats);
  // The target counts as cleared by now, so these cameras clear only what their own mode asks.
  // DepthOnly keeps the interface visible, while Sky or Color replaces it within the viewport.
  for (std::size_t i = 0; i < frame.cameraCount(); ++i) {
    if (frame.camera(i).camera.overInterface) r.drawCamera(frame.camera(i), frame.environment, size);
  }
  glBindVertexArray(0);
  // Must come after the last draw, as present and readPixels use the resolved copy.
  if (r.options.offscreen) r.target.resolve();
}

void Renderer::present(glm::ivec2 windowSize, glm::ivec2 at) {
  // Without an offscreen target the frame is already in the window's framebuffer.
  if (!impl_->options.offscreen) return;
  const glm::ivec2 size = impl_->target.size();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->target.resolvedFramebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Stretches the picture to the window rectangle at `at`, counted from the bottom left. Filtering
  // is used only when the sizes differ, so an equal copy stays exact.
  glBlitFramebuffer(0, 0, size.x, size.y, at.x, at.y, at.x + windowSize.x, at.y + windowSize.y, GL_COLOR_BUFFER_BIT,
                    size == windowSize ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

const FrameStats& Renderer::stats() const { return impl_->stats; }

Image Renderer::readPixels() const {
  Image image;
  const glm::ivec2 size = impl_->size;
  if (size.x <= 0 || size.y <= 0) return image;
  image.width = size.x;
  image.height = size.y;
  image.rgba.resize(static_cast<std::size_t>(size.x) * size.y * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->readFramebuffer());
  // The window's frame is in the back buffer until it is swapped, so reading must happen before
  // that.
  if (!impl_->options.offscreen) glReadBuffer(GL_BACK);
  // Rows are packed tightly to fit the buffer. An alignment of 8 left by other code would pad a
  // row of 3 pixels from 12 to 16 bytes and write past the end.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL rows start at the bottom.
  const std::size_t row = static_cast<std::size_t>(size.x) * 4;
  std::vector<std::uint8_t> swap(row);
  // Swaps rows from the outside in. With 5 rows, 0 and 4 then 1 and 3 change places, and the
  // middle one stays.
  for (int y = 0; y < size.y / 2; ++y) {
    auto* top = image.rgba.data() + static_cast<std::size_t>(y) * row;
    auto* bottom = image.rgba.data() + static_cast<std::size_t>(size.y - 1 - y) * row;
    std::copy_n(top, row, swap.data());
    std::copy_n(bottom, row, top);
    std::copy_n(swap.data(), row, bottom);
  }
  return image;
}

bool Renderer::saveScreenshot(const std::string& path, std::string* error) const {
  const Image image = readPixels();
  return savePng(image, path, error);
}

std::string Renderer::describeContext() const {
  const auto text = [](GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    // glGetString may return null, for instance without a current context, and a std::string must
    // not be built from that.
    return s == nullptr ? std::string("?") : std::string(s);
  };
  return fmt::format("{} / {}", text(GL_RENDERER), text(GL_VERSION));
}

}  // namespace engine::render
