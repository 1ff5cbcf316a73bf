/*
 * Turns SDL events into the game's own and puts the game's rendered picture into the window.
 * pumpEvents gathers a batch through read and then refits the game's screen to the window; draw
 * builds one frame from scene, interface and adverts, renders it offscreen and ends in present,
 * which adds the bars. Both paths share screen_, the rectangle the game occupies in window pixels:
 * input is measured from its origin, and rendering takes its size. present needs only the last
 * rendered picture, so it can also redraw the window while pumpEvents holds the game still.
 */
#include "apps/korvalen/presenter.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

#include <algorithm>

#include "apps/korvalen/engine_parts.h"
#include "engine/render/scene/interface_drawing.h"
#include "platform/local_advert.h"

namespace korvalen {
namespace {

using engine::harness::HostEvent;
using Kind = HostEvent::Kind;

void fill(glm::ivec2 pixels, glm::vec3 colour) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, pixels.x, pixels.y);
  // A scissor rectangle left enabled would confine the clear to part of the window.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(colour.r, colour.g, colour.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace

std::unique_ptr<engine::render::Window> openWindow(glm::vec3 background,
                                                   const engine::render::WindowPlacement& placement) {
  engine::render::WindowOptions options;
  options.width = placement.width;
  options.height = placement.height;
  options.fullscreen = placement.fullscreen;
  auto window = std::make_unique<engine::render::Window>(options);
  fill(window->drawableSize(), background);
  window->swap();
  return window;
}

Presenter::Presenter(EngineParts& parts, std::unique_ptr<engine::render::Window> window,
                     platform::LocalAdvertising* adverts, glm::vec3 background)
    : parts_(parts), window_(std::move(window)), adverts_(adverts), background_(background), bars_(background) {
  // The game draws into a picture of its own, which goes into the window between the bars.
  engine::render::RendererOptions options;
  options.offscreen = true;
  renderer_ = std::make_unique<engine::render::Renderer>(parts_.fonts(), options);
  parts_.pictures().upload(*renderer_);
  // Images look their pictures up again, now with texture ids.
  parts_.ui().setPictureResolver(parts_.pictures().resolver<engine::ui::PictureInfo>());
  if (adverts_) {
    const auto resolve = parts_.pictures().resolver<engine::ui::PictureInfo>();
    adverts_->setPictures([&resolve](std::string_view name) { return resolve(name).id; });
  }
  // Set here so that a frame can be drawn before the first pumpEvents, and so that the first batch
  // reports a Screen event only if the size has changed since.
  screen_ = engine::render::fitPhoneScreen(window_->drawableSize());
  events_.reserve(64);
}

// Window units and pixels differ on high-density displays. With 1000 units over 2000 pixels and an
// origin at x = 550, a point at x = 400 becomes 800 and then 250. Points on the left or top bar
// come out negative. A window of zero size falls back to a scale of 1 instead of dividing by zero.
glm::vec2 Presenter::toScreen(glm::vec2 windowPoint) const {
  const glm::vec2 units(window_->size());
  const glm::vec2 pixels(window_->drawableSize());
  const glm::vec2 perUnit(units.x > 0 ? pixels.x / units.x : 1.0f, units.y > 0 ? pixels.y / units.y : 1.0f);
  return windowPoint * perUnit - glm::vec2(screen_.origin);
}

// Device, finger and seconds are not set here; callers that need them fill them in through
// events_.back() right after the push.
void Presenter::push(Kind kind, glm::vec2 at) {
  HostEvent e;
  e.kind = kind;
  e.x = at.x;
  e.y = at.y;
  events_.push_back(e);
}

// Losing focus and being minimised are tracked apart, and only a change of their combination is
// reported. Minimising a focused window may bring both events but gives one Pause, and Resume
// waits until both conditions have cleared.
void Presenter::noticeAway() {
  const bool away = !focused_ || minimised_;
  if (away == away_) return;
  away_ = away;
  const auto now = std::chrono::steady_clock::now();
  if (away) {
    awaySince_ = now;
    push(Kind::Pause);
  } else {
    push(Kind::Resume);
    events_.back().seconds = std::chrono::duration<double>(now - awaySince_).count();
  }
}

void Presenter::read(const SDL_Event& event) {
  // Down events must lie strictly inside the game's screen, while moves and releases are clamped
  // to it and may equal its full width or height.
  const glm::vec2 game(screen_.size);
  const auto clamped = [&](glm::vec2 p) { return glm::clamp(p, glm::vec2(0.0f), game); };
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      push(Kind::Close);
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: minimised_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: minimised_ = false; break;
        case SDL_WINDOWEVENT_EXPOSED:
          // No draw call comes while pumpEvents waits, so the last picture is shown again here.
          if (away_) present();
          break;
        default: break;
      }
      noticeAway();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Holding a key makes SDL repeat the down event; only the first press counts.
      if (event.key.repeat != 0) break;
      if (event.key.keysym.sym == SDLK_F11 && event.type == SDL_KEYDOWN) window_->setFullscreen(!window_->fullscreen());
      if (event.key.keysym.sym == SDLK_SPACE) push(event.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const SDL_MouseButtonEvent& e = event.button;
      // SDL also sends a touch as a mouse event; the finger cases below handle the original, so
      // this copy would count it twice.
      if (e.which == SDL_TOUCH_MOUSEID || e.button != SDL_BUTTON_LEFT) break;
      const glm::vec2 at = toScreen(glm::vec2(e.x, e.y));
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        // A click on a bar is not a touch.
        if (mouseHeld_ || at.x < 0 || at.y < 0 || at.x >= game.x || at.y >= game.y) break;
        mouseHeld_ = true;
        push(Kind::MouseDown, at);
      } else if (mouseHeld_) {
        // A release over a bar or outside still reaches the game, so a press that began on the
        // game gets its MouseUp.
        mouseHeld_ = false;
        push(Kind::MouseUp, clamped(at));
      }
      break;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID && mouseHeld_) {
        push(Kind::MouseMove, clamped(toScreen(glm::vec2(event.motion.x, event.motion.y))));
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& e = event.tfinger;
      if (e.touchId == SDL_MOUSE_TOUCHID) break;  // SDL's copy of a mouse event
      // SDL gives finger positions as fractions of the window, so they scale straight to pixels
      // without passing through toScreen.
      const glm::vec2 at = glm::vec2(e.x, e.y) * glm::vec2(window_->drawableSize()) - glm::vec2(screen_.origin);
      if (event.type == SDL_FINGERDOWN && (at.x < 0 || at.y < 0 || at.x >= game.x || at.y >= game.y)) break;
      push(event.type == SDL_FINGERDOWN ? Kind::TouchDown
           : event.type == SDL_FINGERUP ? Kind::TouchUp
                                        : Kind::TouchMove,
           clamped(at));
      events_.back().device = e.touchId;
      events_.back().finger = e.fingerId;
      break;
    }
    default: break;
  }
}

std::span<const HostEvent> Presenter::pumpEvents() {
  // The span returned last time views this vector, so it holds only until the next call.
  events_.clear();
  SDL_Event event;
  while (SDL_PollEvent(&event)) read(event);
  // Away, the game waits for the player; the window still redraws when uncovered.
  while (away_ && !closed_) {
    if (SDL_WaitEventTimeout(&event, 250)) read(event);
  }
  // Fitted after the events are read, so pointer positions in this batch refer to the old screen
  // and the Screen event comes last. An empty fit is stored but not announced.
  const engine::render::ScreenRect fitted = engine::render::fitPhoneScreen(window_->drawableSize());
  if (fitted.size != screen_.size && fitted.size.x > 0) push(Kind::Screen, glm::vec2(fitted.size));
  screen_ = fitted;
  return events_;
}

void Presenter::draw(const std::optional<std::filesystem::path>& screenshot) {
  parts_.renderScene().collect(frame_);
  parts_.worldPictures().collect(frame_);
  // The list is kept between frames and must be emptied first. Adverts are added after the
  // interface so that they lie over it.
  parts_.interfaceList().clear();
  parts_.ui().draw(parts_.interfaceList());
  if (adverts_) adverts_->draw(parts_.interfaceList(), glm::vec2(screen_.size));
  engine::render::drawInterface(parts_.interfaceList(), frame_.ui);
  renderer_->render(frame_, screen_.size);
  if (screenshot) {
    std::string error;
    if (!renderer_->saveScreenshot(screenshot->string(), &error)) {
      spdlog::error("screenshot {}: {}", screenshot->string(), error);
    }
  }
  // The bars continue the scene's background: its sky at the horizon, or the colour it clears to.
  bars_ = background_;
  // The first camera that is not over the interface decides the colour. If it clears to neither
  // sky nor a colour, the bars keep background_.
  for (std::size_t i = 0; i < frame_.cameraCount(); ++i) {
    const engine::render::Camera& camera = frame_.camera(i).camera;
    if (camera.overInterface) continue;
    if (camera.clear == engine::render::ClearMode::Sky) bars_ = frame_.environment.sky.horizon;
    if (camera.clear == engine::render::ClearMode::Color) bars_ = glm::vec3(camera.clearColor);
    break;
  }
  present();
}

void Presenter::present() {
  const glm::ivec2 pixels = window_->drawableSize();
  // When the game covers the whole window there are no bars to paint.
  if (screen_.size != pixels) fill(pixels, bars_);
  // GL counts rows from the bottom.
  renderer_->present(screen_.size, glm::ivec2(screen_.origin.x, pixels.y - screen_.origin.y - screen_.size.y));
  window_->swap();
}

}  // namespace korvalen
