#pragma once

// One hidden window, renderer and fonts for all GL tests of a program. Tests skip only when no X
// server can be had; a window or renderer that fails on a working display fails the test.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/camera_math.h"
#include "engine/render/fonts.h"
#include "engine/render/frame.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "tests/engine/render/virtual_display.h"

namespace engine::render::testing {

class GlTest : public ::testing::Test {
 protected:
  static constexpr glm::ivec2 kSize{320, 480};

  static void SetUpTestSuite() { start(false); }
  static void start(bool gles) {
    display_ = std::make_unique<korvalen::testing::VirtualDisplay>();
    if (!display_->available()) return;
    keepGlLibrariesLoaded();
    WindowOptions options;
    options.gles = gles;
    options.width = kSize.x;
    options.height = kSize.y;
    options.hidden = true;
    options.vsync = false;
    window_ = std::make_unique<Window>(options);
    fonts_ = std::make_unique<Fonts>();
    renderer_ = std::make_unique<Renderer>(*fonts_);
  }
  static void TearDownTestSuite() {
    renderer_.reset();
    fonts_.reset();
    window_.reset();
    display_.reset();
  }
  void SetUp() override {
    if (!display_ || !display_->available()) GTEST_SKIP() << "no X server: " << display_->reason();
    ASSERT_NE(renderer_, nullptr) << "the renderer could not be created";
    frame_.clear();
    frame_.environment = plainEnvironment();
  }

  // Mesa's libraries stay mapped until exit, so that a leak check can still name their frames
  // (see sanitizer_suppressions.cpp). Harmless without sanitizers.
  static void keepGlLibrariesLoaded() {
    for (const char* library : {"libGLX_mesa.so.0", "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
      dlopen(library, RTLD_NOW | RTLD_NODELETE);
    }
  }

  // A flat sky of one colour, no sun, no shadows: easy pixels to check.
  static Environment plainEnvironment() {
    Environment env;
    env.sky.top = env.sky.horizon = env.sky.bottom = kSky;
    env.sky.sunGlow = 0.0f;
    env.sky.sunSize = 0.0f;
    env.shadows.enabled = false;
    return env;
  }

  // Looks along +Z from 10 units in front of the origin.
  static Camera frontCamera() {
    Camera camera;
    camera.position = {0.0f, 0.0f, -10.0f};
    return camera;
  }

  static Camera lookingAt(glm::vec3 from, glm::vec3 to) {
    Camera camera;
    camera.position = from;
    camera.rotation = glm::quatLookAtLH(glm::normalize(to - from), glm::vec3(0.0f, 1.0f, 0.0f));
    return camera;
  }

  static BoxInstance box(glm::vec3 position, glm::vec3 scale, glm::vec4 color, float emissive) {
    BoxInstance b;
    b.world = glm::scale(glm::translate(glm::mat4(1.0f), position), scale);
    b.color = color;
    b.material.emissive = emissive;
    return b;
  }

  Image render() {
    renderer_->render(frame_, kSize);
    return renderer_->readPixels();
  }

  // Where a world point lands in the picture, in pixels from the top-left.
  static glm::ivec2 project(const Camera& camera, glm::vec3 point) {
    const float aspect = static_cast<float>(kSize.x) / static_cast<float>(kSize.y);
    const glm::vec4 clip = projectionMatrix(camera, aspect) * viewMatrix(camera) * glm::vec4(point, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {static_cast<int>((ndc.x * 0.5f + 0.5f) * kSize.x), static_cast<int>((0.5f - ndc.y * 0.5f) * kSize.y)};
  }

  static glm::ivec3 rgb(const Image& image, glm::ivec2 at) { return glm::ivec3(glm::u8vec3(image.at(at.x, at.y))); }

  static bool near(glm::ivec3 a, glm::ivec3 b, int tolerance = 3) {
    const glm::ivec3 d = glm::abs(a - b);
    return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
  }

  static constexpr glm::vec3 kSky{0.2f, 0.5f, 0.8f};
  static glm::ivec3 skyPixel() { return glm::ivec3(glm::round(kSky * 255.0f)); }

  static inline std::unique_ptr<korvalen::testing::VirtualDisplay> display_;
  static inline std::unique_ptr<Window> window_;
  static inline std::unique_ptr<Fonts> fonts_;
  static inline std::unique_ptr<Renderer> renderer_;
  FrameDesc frame_;
};

}  // namespace engine::render::testing

// Shows vectors in assertion messages.
namespace glm {
inline void PrintTo(const ivec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(const ivec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
}  // namespace glm
