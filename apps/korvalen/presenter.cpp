#include "apps/korvalen/presenter.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

#include "apps/korvalen/engine_parts.h"
#include "engine/input/input.h"
#include "engine/render/scene/interface_drawing.h"
#include "platform/local_advert.h"

namespace korvalen {

std::unique_ptr<engine::render::Window> openWindow(glm::vec3 background) {
  auto window = std::make_unique<engine::render::Window>(engine::render::WindowOptions{});
  const glm::ivec2 pixels = window->drawableSize();
  glViewport(0, 0, pixels.x, pixels.y);
  glClearColor(background.r, background.g, background.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  window->swap();
  return window;
}

Presenter::Presenter(EngineParts& parts, engine::Input& input, std::unique_ptr<engine::render::Window> window,
                     platform::LocalAdvertising* adverts)
    : parts_(parts), input_(input), window_(std::move(window)), adverts_(adverts) {
  renderer_ = std::make_unique<engine::render::Renderer>(parts_.fonts());
  parts_.pictures().upload(*renderer_);
  // Images look their pictures up again, now with texture ids.
  parts_.ui().setPictureResolver(parts_.pictures().resolver<engine::ui::PictureInfo>());
  if (adverts_) {
    const auto resolve = parts_.pictures().resolver<engine::ui::PictureInfo>();
    adverts_->setPictures([&resolve](std::string_view name) { return resolve(name).id; });
  }
  spdlog::info("drawing with {}", renderer_->describeContext());
}

bool Presenter::advertsTake(const SDL_Event& event, glm::vec2 windowSize) {
  const glm::vec2 pixels(window_->drawableSize());
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      const glm::vec2 at = glm::vec2(event.button.x, event.button.y) * pixels / windowSize;
      return event.type == SDL_MOUSEBUTTONDOWN ? adverts_->pointerDown(at, pixels) : adverts_->pointerUp(at, pixels);
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP: {
      const glm::vec2 at = glm::vec2(event.tfinger.x, event.tfinger.y) * pixels;
      return event.type == SDL_FINGERDOWN ? adverts_->pointerDown(at, pixels) : adverts_->pointerUp(at, pixels);
    }
    case SDL_MOUSEMOTION:
    case SDL_FINGERMOTION: return adverts_->coversScreen();
    default: break;
  }
  return false;
}

bool Presenter::pumpEvents() {
  const glm::ivec2 windowSize = window_->size();
  SDL_Event event;
  bool open = true;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) open = false;
    if (adverts_ && advertsTake(event, glm::vec2(windowSize))) continue;
    input_.handleSdlEvent(event, glm::vec2(windowSize));
  }
  // A finger held in the game lets go when an advert covers it.
  if (adverts_) {
    const bool covered = adverts_->coversScreen();
    if (covered && !covered_) input_.cancelAll();
    covered_ = covered;
  }
  return open;
}

void Presenter::draw(const std::optional<std::filesystem::path>& screenshot) {
  const glm::ivec2 pixels = window_->drawableSize();
  parts_.renderScene().collect(frame_);
  parts_.worldPictures().collect(frame_);
  parts_.interfaceList().clear();
  parts_.ui().draw(parts_.interfaceList());
  if (adverts_) adverts_->draw(parts_.interfaceList(), glm::vec2(pixels));
  engine::render::drawInterface(parts_.interfaceList(), frame_.ui);
  renderer_->render(frame_, pixels);
  if (screenshot) {
    std::string error;
    if (!renderer_->saveScreenshot(screenshot->string(), &error)) {
      spdlog::error("screenshot {}: {}", screenshot->string(), error);
    }
  }
  renderer_->present(window_->size());
  window_->swap();
}

}  // namespace korvalen
