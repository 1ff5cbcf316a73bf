// Frame cost of 5000 lit, shadowed boxes at 540x960, beside bare GL drawing the same instances
// with a flat shader in one call. Runs under Xvfb (started here when DISPLAY is unset), so GL is
// Mesa's software rasterizer. Every iteration ends with glFinish, so the GPU's work is counted.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/camera_math.h"
#include "engine/render/fonts.h"
#include "engine/render/frame.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "tests/engine/render/virtual_display.h"

namespace {

using namespace engine::render;

// Shared by the window, the render calls, and the bare benchmark's viewport and aspect ratio (540
// / 960 = 0.5625), so both sides fill the same number of pixels.
constexpr glm::ivec2 kSize{540, 960};
constexpr int kBoxes = 5000;

// Members are built top to bottom and destroyed in reverse. The display has to come first, because
// the window needs an X server, and the fonts come before the renderer, which is handed a
// reference to them.
struct Context {
  korvalen::testing::VirtualDisplay display;
  std::unique_ptr<Window> window;
  std::unique_ptr<Fonts> fonts;
  std::unique_ptr<Renderer> renderer;

  Context() {
    // Without a display the three pointers stay null; the benchmarks test `renderer` before they
    // touch GL.
    if (!display.available()) return;
    WindowOptions options;
    options.width = kSize.x;
    options.height = kSize.y;
    // With vsync on, a swap could wait for the screen's refresh and that wait would count as frame
    // time.
    options.vsync = false;
    window = std::make_unique<Window>(options);
    fonts = std::make_unique<Fonts>();
    renderer = std::make_unique<Renderer>(*fonts);
    std::fprintf(stderr, "GL: %s\n", renderer->describeContext().c_str());
  }
};

// Built on the first call and then shared by every benchmark here, so GL state left by one is
// still set when the next begins.
Context& context() {
  static Context instance;
  return instance;
}

// A side-on stretch of course: a floor of blocks and 5000 boxes in stacks and loose cubes, all
// in the camera's view.
Camera courseCamera() {
  Camera camera;
  camera.position = {0.0f, 14.0f, -46.0f};
  // The direction runs from the camera to the target, here (0, -10, 46) before normalizing: along
  // +z and slightly down, in left-handed axes.
  camera.rotation =
      glm::quatLookAtLH(glm::normalize(glm::vec3(0.0f, 4.0f, 0.0f) - camera.position), glm::vec3(0.0f, 1.0f, 0.0f));
  camera.fieldOfView = 55.0f;
  // The shadows centre on the point the camera looks at; the radius of 30 exceeds the 24 units the
  // floor reaches to either side of it.
  camera.shadowFocus = {0.0f, 4.0f, 0.0f};
  camera.shadowRadius = 30.0f;
  return camera;
}

std::vector<BoxInstance> courseBoxes() {
  std::vector<BoxInstance> boxes;
  const auto add = [&](glm::vec3 position, glm::vec3 scale, glm::vec3 color) {
    BoxInstance box;
    // The scale applies first and the translation last, so `position` stays the centre of the box
    // and is not itself scaled.
    box.world = glm::scale(glm::translate(glm::mat4(1.0f), position), scale);
    box.color = glm::vec4(color, 1.0f);
    boxes.push_back(box);
  };
  // 24 blocks, each 2 wide, cover x from -24 to 24: i = -12 is centred on -23, i = 11 on 23.
  // Centred at y = -1 and 2 high, they have their tops at y = 0.
  for (int i = -12; i < 12; ++i) {
    add({i * 2.0f + 1.0f, -1.0f, 0.0f}, {2.0f, 2.0f, 8.0f},
        (i & 1) != 0 ? glm::vec3(0.48f, 0.83f, 0.42f) : glm::vec3(0.36f, 0.73f, 0.33f));
  }
  // A fixed seed, restarted on each call, gives the renderer and the bare GL benchmark the same
  // boxes.
  unsigned seed = 7;
  const auto next = [&] {
    // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. The shift keeps the
    // upper 24 bits, which a float holds exactly, so the quotient is at least 0 and below 1. From
    // seed 7 the first state is 1025555898, giving 4006077 / 16777216, about 0.239.
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.0f;
  };
  // The total includes the 24 floor blocks, so this adds 4976. Centres fall in x -20 to 20, y 0.5
  // to 16.5 and z -3 to 3, with edges from 0.3 to 0.9.
  while (boxes.size() < static_cast<std::size_t>(kBoxes)) {
    const glm::vec3 position(next() * 40.0f - 20.0f, next() * 16.0f + 0.5f, next() * 6.0f - 3.0f);
    add(position, glm::vec3(0.3f + next() * 0.6f), glm::vec3(0.9f, 0.45f + next() * 0.3f, 0.2f + next() * 0.2f));
  }
  return boxes;
}

void fillFrame(FrameDesc& frame, bool shadows) {
  frame.clear();
  frame.environment.shadows.enabled = shadows;
  frame.environment.sky.clouds.count = 12;
  // The reference points at the camera entry held by the frame, so the boxes assigned through it
  // become part of what is rendered.
  CameraDesc& view = frame.addCamera(courseCamera());
  view.boxes = courseBoxes();
}

// A level as played: floor, box groups of 27 cubes, flying cubes, trees, a score pop-up and the
// interface (gold, progress, level number), about 500 boxes.
void fillLevelFrame(FrameDesc& frame) {
  // The loops below submit 120 floor boxes, 216 grouped cubes, 28 tree parts and 80 flying cubes,
  // 444 in all. The floor runs on to x = 99, well outside the camera's view.
  frame.clear();
  frame.environment.sky.clouds.count = 12;
  Camera camera = courseCamera();
  camera.position = {4.0f, 10.0f, -32.0f};
  camera.rotation =
      glm::quatLookAtLH(glm::normalize(glm::vec3(10.0f, 3.0f, 0.0f) - camera.position), glm::vec3(0.0f, 1.0f, 0.0f));
  camera.shadowFocus = {10.0f, 2.0f, 0.0f};
  camera.shadowRadius = 28.0f;
  CameraDesc& view = frame.addCamera(camera);
  const auto add = [&](glm::vec3 position, glm::vec3 scale, glm::vec3 color) {
    BoxInstance box;
    box.world = glm::scale(glm::translate(glm::mat4(1.0f), position), scale);
    box.color = glm::vec4(color, 1.0f);
    view.boxes.push_back(box);
  };
  for (int i = -10; i < 50; ++i) {
    // The top slab spans y from -2 to 0 and the one below it from -6 to -2, so they meet without
    // overlapping. The lower one is 0.4 narrower in z, which leaves a lip of 0.2 on each side.
    add({i * 2.0f, -1.0f, 0.0f}, {2.0f, 2.0f, 8.0f},
        (i & 1) != 0 ? glm::vec3(0.48f, 0.83f, 0.42f) : glm::vec3(0.36f, 0.73f, 0.33f));
    add({i * 2.0f, -4.0f, 0.0f}, {2.0f, 4.0f, 7.6f}, glm::vec3(0.79f, 0.56f, 0.36f));
  }
  for (int group = 0; group < 8; ++group) {
    for (int c = 0; c < 27; ++c) {
      // `c` is read as three base-3 digits: column, row and depth. For c = 14 they are 2, 1 and 1,
      // which puts the cube at x = group * 12 + 10.04, y = 1.52, z = 0.02. The step of 1.02 leaves
      // a thin gap between unit cubes, and the lowest row rests on the floor at y = 0.
      add({group * 12.0f + 8.0f + (c % 3) * 1.02f, 0.5f + (c / 3 % 3) * 1.02f, (c / 9) * 1.02f - 1.0f}, glm::vec3(1.0f),
          glm::vec3(1.0f, 0.55f + 0.1f * (c % 3), 0.25f));
    }
  }
  for (int t = 0; t < 14; ++t) {
    // The trunk reaches from y = 0 to 3 and the crown from 2.9 to 5.5, overlapping a little so
    // that no gap shows.
    add({t * 7.0f - 6.0f, 1.5f, 9.0f}, {0.8f, 3.0f, 0.8f}, glm::vec3(0.55f, 0.35f, 0.17f));
    add({t * 7.0f - 6.0f, 4.2f, 9.0f}, {3.2f, 2.6f, 3.2f}, glm::vec3(0.25f, 0.68f, 0.35f));
  }
  for (int i = 0; i < 80; ++i) {
    BoxInstance cube;
    // Read from the inside out: shrink, turn about the cube's own centre, then move into a grid of
    // 10 columns and 8 rows. Cube 37 lands at x = 15.5, y = 3.8, turned by 25.9 radians.
    cube.world = glm::scale(
        glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(12.0f + (i % 10) * 0.5f, 2.0f + (i / 10) * 0.6f, 0.0f)),
                    i * 0.7f, glm::normalize(glm::vec3(1.0f, 0.5f + i % 3, 0.2f))),
        glm::vec3(0.35f));
    cube.color = {1.0f, 0.6f, 0.3f, 1.0f};
    view.boxes.push_back(cube);
  }
  WorldText pop;
  pop.position = {14.0f, 7.0f, -1.0f};
  pop.color = {1.0f, 0.9f, 0.3f, 1.0f};
  pop.outline = {0.4f, 0.2f, 0.0f, 1.0f};
  view.addText(pop, "+10");

  // Coordinates are laid out for the 540-wide frame. Radii are half the height of their shapes,
  // which rounds the ends fully: 26 for 52, 11 for 22. Designated initializers must keep the order
  // in which the members are declared.
  UiList& ui = frame.ui;
  ui.rect({.rect = {370, 24, 150, 52}, .color = {0, 0, 0, 0.3f}, .radius = 26});
  ui.text({.position = {430, 33}, .size = 30, .face = FontFace::Bold}, "1250");
  ui.rect({.rect = {70, 96, 400, 22}, .color = {1, 1, 1, 0.55f}, .radius = 11});
  // Inset by 2 on each side of the bar behind it: 396 by 18 inside 400 by 22.
  ui.image({.rect = {72, 98, 396, 18},
            .tint = {0.3f, 0.85f, 0.4f, 1},
            .radius = 9,
            .fill = FillMode::Horizontal,
            .fillAmount = 0.6f});
  ui.rect({.rect = {24, 84, 46, 46}, .color = {1, 0.6f, 0.1f, 1}, .radius = 23});
  ui.text({.position = {47, 92}, .size = 24, .align = TextAlign::Center, .face = FontFace::Bold}, "12");
  ui.text({.position = {270, 150},
           .size = 40,
           .align = TextAlign::Center,
           .face = FontFace::Bold,
           .shadowColor = {0, 0, 0, 0.4f}},
          "BÖLÜM 12");
}

// Called after the timed loop, so the counters hold the renderer's figures at that point, not a
// sum over the iterations.
void reportStats(benchmark::State& state, const FrameStats& stats) {
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["boxes_drawn"] = stats.boxesDrawn;
  state.counters["shadow_casters"] = stats.shadowCasters;
}

void renderFrames(benchmark::State& state, bool shadows, bool present) {
  Context& c = context();
  if (!c.renderer) {
    state.SkipWithError("no X server for GL");
    return;
  }
  // Filled once before the loop, so building 5000 instances is not part of the measured time.
  FrameDesc frame;
  fillFrame(frame, shadows);
  for (auto _ : state) {
    c.renderer->render(frame, kSize);
    if (present) {
      c.renderer->present(c.window->drawableSize());
      c.window->swap();
    }
    glFinish();
  }
  reportStats(state, c.renderer->stats());
}

void BM_Render5000LitShadowedBoxes(benchmark::State& state) { renderFrames(state, true, true); }

void BM_RenderTypicalLevel(benchmark::State& state) {
  Context& c = context();
  if (!c.renderer) {
    state.SkipWithError("no X server for GL");
    return;
  }
  FrameDesc frame;
  fillLevelFrame(frame);

  for (auto _ : state) {
    c.renderer->render(frame, kSize);
    c.renderer->present(c.window->drawableSize());
    c.window->swap();
    glFinish();
  }
  reportStats(state, c.renderer->stats());
  state.counters["boxes_submitted"] = c.renderer->stats().boxesSubmitted;
  // KORVALEN_BENCH_SHOT=file.png keeps a picture of the measured frame.
  if (const char* shot = std::getenv("KORVALEN_BENCH_SHOT")) {
    // Runs after the timed loop, so neither the extra frame nor the file writing is measured.
    // Google Benchmark may call the function several times while it settles the iteration count,
    // and the picture is saved each time.
    c.renderer->render(frame, kSize);
    c.renderer->saveScreenshot(shot);
  }
}
void BM_Render5000LitBoxesNoShadows(benchmark::State& state) { renderFrames(state, false, true); }

// Bare GL doing the same drawing: the same instances, one instanced call, a flat colour shader,
// no culling, lighting, sky or shadows.
const char* const kBareVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec4 a_world0;
layout(location = 3) in vec4 a_world1;
layout(location = 4) in vec4 a_world2;
layout(location = 5) in vec4 a_world3;
layout(location = 6) in vec4 a_color;
uniform mat4 u_viewProjection;
out vec4 v_color;
void main() {
  v_color = a_color;
  gl_Position = u_viewProjection * mat4(a_world0, a_world1, a_world2, a_world3) * vec4(a_position, 1.0);
}
)";
const char* const kBareFragment = R"(#version 330 core
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)";

// Returns a shader object that the caller must delete; a failed compile throws.
GLuint compileBare(GLenum stage, const char* source) {
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == 0) throw std::runtime_error("bare shader does not compile");
  return shader;
}

void BM_BareGlInstancedBoxes(benchmark::State& state) {
  Context& c = context();
  if (!c.renderer) {
    state.SkipWithError("no X server for GL");
    return;
  }
  const std::vector<BoxInstance> boxes = courseBoxes();
  const GLuint program = glCreateProgram();
  const GLuint vs = compileBare(GL_VERTEX_SHADER, kBareVertex);
  const GLuint fs = compileBare(GL_FRAGMENT_SHADER, kBareFragment);
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Deleting an attached shader only marks it; GL frees it once the program that holds it is
  // deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);

  const float cube[] = {-0.5f, -0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, -0.5f,
                        -0.5f, -0.5f, 0.5f,  0.5f, -0.5f, 0.5f,  0.5f, 0.5f, 0.5f,  -0.5f, 0.5f, 0.5f};
  // Twelve triangles, two for each face. The 36 indices must match the count in the draw call, and
  // corner numbers up to 7 fit in a byte.
  const unsigned char indices[] = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                   3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};
  GLuint vao = 0, buffers[3] = {};
  glGenVertexArrays(1, &vao);
  glGenBuffers(3, buffers);
  // Bound before the buffers because the vertex array records the index buffer binding and the
  // attribute layout; the core profile also needs one bound to draw.
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
  glBufferData(GL_ARRAY_BUFFER, sizeof(cube), cube, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, buffers[2]);
  // Locations 2 to 5 take the columns of the world matrix and 6 the colour, at offsets 0, 16, 32,
  // 48 and 64. BoxInstance must therefore begin with `world` directly followed by `color`.
  for (GLuint i = 0; i < 5; ++i) {
    glEnableVertexAttribArray(2 + i);
    glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(BoxInstance),
                          reinterpret_cast<const void*>(i * sizeof(glm::vec4)));
    // A divisor of 1 advances the attribute once per box instead of once per vertex.
    glVertexAttribDivisor(2 + i, 1);
  }

  const Camera camera = courseCamera();
  const glm::mat4 viewProjection = projectionMatrix(camera, static_cast<float>(kSize.x) / kSize.y) * viewMatrix(camera);
  glUseProgram(program);
  glUniformMatrix4fv(glGetUniformLocation(program, "u_viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  // The context is shared with the renderer, so the target, viewport and tests are set here rather
  // than assumed.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, kSize.x, kSize.y);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  for (auto _ : state) {
    glClearColor(0.6f, 0.8f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The same upload as the renderer's each frame.
    glBindBuffer(GL_ARRAY_BUFFER, buffers[2]);
    // Replaces the buffer's storage under the same name, so the attribute pointers recorded in the
    // vertex array stay valid.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(boxes.size() * sizeof(BoxInstance)), boxes.data(),
                 GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, 36, GL_UNSIGNED_BYTE, nullptr, static_cast<GLsizei>(boxes.size()));
    c.window->swap();
    glFinish();
  }
  state.counters["draw_calls"] = 1;
  glDeleteBuffers(3, buffers);
  glDeleteVertexArrays(1, &vao);
  glDeleteProgram(program);
}

}  // namespace

// Wall time is used because rasterizing may run on Mesa's own threads, which the main thread's CPU
// time would leave out.
BENCHMARK(BM_BareGlInstancedBoxes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Render5000LitShadowedBoxes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Render5000LitBoxesNoShadows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderTypicalLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
