/*
 * Ties one Dear ImGui context to an SDL window and its GL context. Events go through handle as
 * they arrive, and a frame's widgets are built between beginFrame and endFrame. The state sits in
 * ImGui's global context and its backends, so the class needs no fields of its own.
 */
#include "apps/korvalen-tools/editor/imgui_layer.h"

#include <SDL.h>
#include <imgui.h>

#include <stdexcept>

#include "backends/imgui_impl_opengl3.h"
#include "backends/imgui_impl_sdl.h"

namespace editor {

ImGuiLayer::ImGuiLayer(SDL_Window* window, bool gles) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the editor's layout is its own, not a file left in the working folder
  ImGui::StyleColorsDark();
  if (!ImGui_ImplSDL2_InitForOpenGL(window, SDL_GL_GetCurrentContext()) ||
      !ImGui_ImplOpenGL3_Init(gles ? "#version 300 es" : "#version 330 core")) {
    ImGui::DestroyContext();
    throw std::runtime_error("cannot start the editor's interface on this GL context");
  }
}

ImGuiLayer::~ImGuiLayer() {
  // The backends keep their data in the ImGui context, so both must shut down before it is
  // destroyed.
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

bool ImGuiLayer::handle(const SDL_Event& event) {
  // ImGui sees the event even when the scene will act on it, so its record of pointer and keys
  // stays whole.
  ImGui_ImplSDL2_ProcessEvent(&event);
  const ImGuiIO& io = ImGui::GetIO();
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL: return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT: return io.WantCaptureKeyboard;
    default: return false;
  }
}

void ImGuiLayer::beginFrame() {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
}

void ImGuiLayer::endFrame() {
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace editor
