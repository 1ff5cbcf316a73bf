#include "apps/korvalen/presenter.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

#include "apps/korvalen/engine_parts.h"
#include "engine/input/input.h"
#include "engine/render/scene/interface_drawing.h"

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

Presenter::Presenter(EngineParts& parts, engine::Input& input, std::unique_ptr<engine::render::Window> window)
    : parts_(parts), input_(input), window_(std::move(window)) {
  renderer_ = std::make_unique<engine::render::Renderer>(parts_.fonts());
  parts_.pictures().upload(*renderer_);
  // Images look their pictures up again, now with texture ids.
  parts_.ui().setPictureResolver(parts_.pictures().resolver<engine::ui::PictureInfo>());
  spdlog::info("drawing with {}", renderer_->describeContext());
}

bool Presenter::pumpEvents() {
  const glm::ivec2 windowSize = window_->size();
  SDL_Event event;
  bool open = true;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) open = false;
    input_.handleSdlEvent(event, glm::vec2(windowSize));
  }
  return open;
}

void Presenter::draw(const std::optional<std::filesystem::path>& screenshot) {
  const glm::ivec2 pixels = window_->drawableSize();
  parts_.renderScene().collect(frame_);
  parts_.worldPictures().collect(frame_);
  parts_.interfaceList().clear();
  parts_.ui().draw(parts_.interfaceList());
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
