#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/engine/render/gl_fixture.h"

// Counts every allocation through operator new in this test program, so that a steady frame can
// be shown to allocate nothing. AddressSanitizer brings its own operator new; there the count is
// off and the test skips.
namespace {
std::atomic<long> allocations{0};
}

#ifdef __SANITIZE_ADDRESS__
constexpr bool kCounting = false;
#else
constexpr bool kCounting = true;

[[gnu::noinline]] void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// Not inlined, so the compiler never sees a new paired with free and warns about it.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace engine::render::testing {
namespace {

using SteadyFrameTest = GlTest;

TEST_F(SteadyFrameTest, RefillingAndDrawingTheSameFrameAllocatesNothing) {
  if (!kCounting) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
  const std::array<std::uint8_t, 4> white = {255, 255, 255, 255};
  const TextureId picture = renderer_->createTexture(1, 1, white);
  const auto fill = [&](int frameNumber) {
    frame_.clear();
    frame_.environment.shadows.enabled = true;
    frame_.environment.sky.clouds.count = 10;
    CameraDesc& view = frame_.addCamera(frontCamera());
    for (int i = 0; i < 200; ++i) {
      view.boxes.push_back(box({i % 20 - 10.0f, i / 20 - 5.0f, 2.0f}, glm::vec3(0.8f),
                               {0.9f, 0.5f, 0.2f, i % 7 == 0 ? 0.5f : 1.0f}, 0.0f));
    }
    WorldPicture emoji;
    emoji.texture = picture;
    view.pictures.push_back(emoji);
    view.addText({}, "+10");
    const std::array<glm::vec3, 3> points = {glm::vec3(0), glm::vec3(1), glm::vec3(2)};
    view.addTrail(points, 1.0f, glm::vec4(1), glm::vec4(0));
    Camera shop = frontCamera();
    shop.clear = ClearMode::DepthOnly;
    shop.overInterface = true;
    frame_.addCamera(shop).boxes.push_back(box({0, 0, 0}, glm::vec3(1), glm::vec4(1), 0.0f));
    frame_.ui.clip({0, 0, 320, 200});
    frame_.ui.rect({.rect = {10, 10, 100, 30}, .radius = 8});
    frame_.ui.image({.rect = {10, 50, 40, 40}, .texture = picture, .fill = FillMode::Radial, .fillAmount = 0.3f});
    frame_.ui.unclip();
    // Changing numbers are the usual case: "Altın: 1250" one frame, "1260" the next.
    frame_.ui.text({.position = {10, 300}, .size = 24}, frameNumber % 2 == 0 ? "Altın: 1250" : "Altın: 1260");
  };
  for (int i = 0; i < 3; ++i) {  // warm up: buffers grow, glyphs and shaders are made once
    fill(i);
    renderer_->render(frame_, kSize);
  }
  const long before = allocations.load();
  for (int i = 3; i < 8; ++i) {
    fill(i);
    renderer_->render(frame_, kSize);
  }
  EXPECT_EQ(allocations.load() - before, 0);
  renderer_->destroyTexture(picture);
}

}  // namespace
}  // namespace engine::render::testing
