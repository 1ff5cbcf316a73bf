#pragma once

union SDL_Event;
struct SDL_Window;

namespace editor {

// Dear ImGui over the window's GL context, through the library's SDL2 and OpenGL 3 backends. One
// at a time; made once the window's context is current, gone before the window.
class ImGuiLayer {
 public:
  ImGuiLayer(SDL_Window* window, bool gles);
  ~ImGuiLayer();
  ImGuiLayer(const ImGuiLayer&) = delete;
  ImGuiLayer& operator=(const ImGuiLayer&) = delete;

  // Hands an event to ImGui; true when ImGui keeps it (the pointer is over one of its windows,
  // or a field has the keyboard), so that the scene must not act on it.
  bool handle(const SDL_Event& event);
  void beginFrame();
  // Draws what the frame built over whatever the window already shows.
  void endFrame();
};

}  // namespace editor
