/*
 * Renders small scenes and checks single pixels of the picture read back. The fixture gives each
 * test an empty frame and a flat sky; a test adds cameras and boxes, calls render() and compares
 * colours at pixels that are fixed by hand or found with project(). Boxes with emissive 1 show
 * their plain colour, so those pixels can be compared closely, while lighting tests use emissive
 * 0. Tests that draw several frames call frame_.clear() between them and count on it to leave the
 * environment as it was set.
 */
#include "tests/engine/render/gl_fixture.h"

namespace engine::render::testing {
namespace {

using CameraTest = GlTest;

// One box to draw and where it must show up; the name only labels a failure.
struct Placement {
  const char* name;
  glm::vec3 box;
  glm::ivec2 seenAt;  // a pixel the box must cover
};

// The camera looks along +Z and shows +X on the right, +Y up; turned 90 degrees about Y it
// looks along +X with -Z on its right.
TEST_F(CameraTest, BoxesAppearOnTheSideTheConventionsSay) {
  // Opposite placements mirror each other about the centre (160, 240): 120 pixels to either side,
  // 180 up or down. Each box is drawn in a frame of its own, so a flipped axis leaves sky at the
  // expected pixel.
  const Placement front[] = {{"right", {3, 0, 0}, {280, 240}},
                             {"left", {-3, 0, 0}, {40, 240}},
                             {"up", {0, 4, 0}, {160, 60}},
                             {"down", {0, -4, 0}, {160, 420}}};
  for (const Placement& p : front) {
    frame_.clear();
    frame_.addCamera(frontCamera()).boxes.push_back(box(p.box, {2, 2, 2}, {1, 0, 0, 1}, 1.0f));
    EXPECT_EQ(rgb(render(), p.seenAt), glm::ivec3(255, 0, 0)) << p.name;
  }

  Camera turned;
  turned.position = {-10, 0, 0};
  turned.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  frame_.clear();
  // Seen from x = -10 along +X, a box at z = -3 is 10 units ahead and 3 to the right, just like
  // the "right" placement above, so it must cover the same pixel.
  frame_.addCamera(turned).boxes.push_back(box({0, 0, -3}, {2, 2, 2}, {1, 0, 0, 1}, 1.0f));
  const Image image = render();
  EXPECT_EQ(rgb(image, {280, 240}), glm::ivec3(255, 0, 0));
  // Sky pixels get a tolerance because the green of kSky is 0.5 * 255 = 127.5, which may be stored
  // as 127 or 128.
  EXPECT_PRED3(near, rgb(image, {40, 240}), skyPixel(), 2);
}

TEST_F(CameraTest, OrthographicCameraShowsItsSizeInWorldUnits) {
  Camera camera = frontCamera();
  camera.orthographic = true;
  camera.orthographicSize = 4.0f;  // 8 units tall: a 4-unit box fills the middle half
  frame_.addCamera(camera).boxes.push_back(box({0, 0, 0}, {4, 4, 4}, {0, 0, 1, 1}, 1.0f));
  const Image image = render();
  // 480 pixels for 8 units make 60 pixels a unit, so the box covers rows 120 to 360. The four
  // probes sit 10 pixels inside and outside those two edges.
  EXPECT_EQ(rgb(image, {160, 130}), glm::ivec3(0, 0, 255));
  EXPECT_EQ(rgb(image, {160, 350}), glm::ivec3(0, 0, 255));
  EXPECT_PRED3(near, rgb(image, {160, 110}), skyPixel(), 2);
  EXPECT_PRED3(near, rgb(image, {160, 370}), skyPixel(), 2);
}

TEST_F(CameraTest, FacesTurnedToTheLightAreBrighter) {
  // Against this light the top face has a cosine of about 0.94 and the front one of 0.28, while
  // the +X side faces away. The camera is placed to see all three.
  frame_.environment.light.direction = {0.2f, -1.0f, 0.3f};
  const Camera camera = lookingAt({4, 6, -8}, {0, 0, 0});
  frame_.addCamera(camera).boxes.push_back(box({0, 0, 0}, {2, 2, 2}, {0.8f, 0.8f, 0.8f, 1}, 0.0f));
  const Image image = render();
  const glm::ivec3 top = rgb(image, project(camera, {0, 1, 0}));
  const glm::ivec3 front = rgb(image, project(camera, {0, 0, -1}));
  const glm::ivec3 side = rgb(image, project(camera, {1, 0, 0}));
  EXPECT_GT(top.g, front.g + 20);
  EXPECT_GT(top.g, side.g + 20);
}

TEST_F(CameraTest, ABoxCastsAShadowOnTheFloorBelowIt) {
  frame_.environment.light.direction = {0.5f, -1.0f, 0.0f};
  const Camera camera = lookingAt({0, 14, -8}, {0, 0, 0});
  const auto scene = [&](bool shadows) {
    frame_.clear();
    frame_.environment.shadows.enabled = shadows;
    CameraDesc& view = frame_.addCamera(camera);
    view.boxes.push_back(box({0, -0.5f, 0}, {20, 1, 20}, {0.5f, 0.5f, 0.5f, 1}, 0.0f));
    view.boxes.back().material.gloss = 0.0f;  // a highlight would shade the floor unevenly
    // For each unit it falls, the light moves 0.5 in X, so the centre of this box, at height 3,
    // casts its shadow at x = 1.5 on the floor, whose top is at y = 0.
    view.boxes.push_back(box({0, 3, 0}, {1.5f, 1.5f, 1.5f}, {0.9f, 0.2f, 0.2f, 1}, 0.0f));
    return render();
  };
  // The light travels +X and down, so the shadow falls 3 units in +X of the box.
  const glm::ivec2 inShadow = project(camera, {1.5f, 0.0f, 0.0f});
  const glm::ivec2 inLight = project(camera, {-4.0f, 0.0f, 0.0f});
  const Image shadowed = scene(true);
  EXPECT_LT(rgb(shadowed, inShadow).g + 25, rgb(shadowed, inLight).g);
  // Without shadows both points must look alike, which shows that the difference above came from
  // the shadow and not from shading.
  const Image plain = scene(false);
  EXPECT_PRED3(near, rgb(plain, inShadow), rgb(plain, inLight), 3);
}

TEST_F(CameraTest, FogTurnsFarBoxesTowardsItsColour) {
  frame_.environment.fog = {.enabled = true, .color = {1, 1, 1}, .start = 10, .end = 30};
  CameraDesc& view = frame_.addCamera(frontCamera());
  view.boxes.push_back(box({-3, 0, 0}, {2, 2, 2}, {0, 0, 0, 1}, 1.0f));   // 10 away: clear
  view.boxes.push_back(box({12, 0, 40}, {8, 8, 8}, {0, 0, 0, 1}, 1.0f));  // past the end
  const Camera& camera = view.camera;
  const Image image = render();
  // The probes are the front faces: the near one is about 9.5 units from the camera, before the
  // fog starts at 10, and the far one is 46 units deep, well past 30. Black boxes in white fog
  // make any fog easy to read.
  EXPECT_PRED3(near, rgb(image, project(camera, {-3, 0, -1})), glm::ivec3(0), 8);
  EXPECT_PRED3(near, rgb(image, project(camera, {12, 0, 36})), glm::ivec3(255), 3);
}

TEST_F(CameraTest, TranslucentBoxesBlendWithWhatIsBehind) {
  CameraDesc& view = frame_.addCamera(frontCamera());
  view.boxes.push_back(box({0, 0, 4}, {6, 6, 1}, {0, 0, 1, 1}, 1.0f));
  view.boxes.push_back(box({0, 0, 0}, {2, 2, 2}, {1, 0, 0, 0.5f}, 1.0f));
  const Image image = render();
  // Half of red over blue gives 127.5 in both channels. The second probe is above the small red
  // box but still on the larger blue one, which must stay unmixed.
  EXPECT_PRED3(near, rgb(image, {160, 240}), glm::ivec3(128, 0, 127), 3);
  EXPECT_EQ(rgb(image, {160, 170}), glm::ivec3(0, 0, 255));
}

// A second camera that keeps the picture and clears only depth draws over the interface: the
// shop shows its models so.
TEST_F(CameraTest, CameraOverTheInterfaceDrawsOnTopOfIt) {
  frame_.addCamera(frontCamera()).boxes.push_back(box({0, 0, 0}, {2, 2, 2}, {1, 0, 0, 1}, 1.0f));
  frame_.ui.rect({.rect = {0, 0, 320, 480}, .color = {0, 1, 0, 1}});
  Camera shop = frontCamera();
  shop.clear = ClearMode::DepthOnly;
  shop.overInterface = true;
  shop.viewport = {0.0f, 0.5f, 1.0f, 0.5f};  // the lower half
  frame_.addCamera(shop).boxes.push_back(box({0, 0, 0}, {2, 2, 2}, {0, 0, 1, 1}, 1.0f));
  const Image image = render();
  EXPECT_EQ(rgb(image, {160, 240}), glm::ivec3(0, 255, 0));  // the world's box is under the panel
  EXPECT_EQ(rgb(image, {160, 360}), glm::ivec3(0, 0, 255));  // the shop's box, centre of its half
  // This pixel is inside the shop's viewport but beside its box. It stays green only because
  // DepthOnly keeps the colours already drawn there.
  EXPECT_EQ(rgb(image, {20, 360}), glm::ivec3(0, 255, 0));
  EXPECT_EQ(renderer_->stats().cameras, 2);
}

TEST_F(CameraTest, SkyRunsFromTopToHorizonColour) {
  // Starts from a default sky in place of the fixture's flat one; the sun is then turned off so
  // that it cannot tint the probed pixels.
  frame_.environment.sky = Sky{};
  frame_.environment.sky.top = {0, 0, 1};
  frame_.environment.sky.horizon = {1, 1, 1};
  frame_.environment.sky.bottom = {0, 1, 0};
  frame_.environment.sky.sunSize = 0.0f;
  frame_.environment.sky.sunGlow = 0.0f;
  Camera camera = frontCamera();
  camera.rotation = glm::angleAxis(glm::radians(-60.0f), glm::vec3(1, 0, 0));  // look up
  frame_.addCamera(camera);
  Image image = render();
  // White has equal channels, so blue minus red is 0 at the horizon colour and 255 at the top
  // colour, and tells how far the blend has gone. Green minus red does the same for the bottom
  // colour.
  const glm::ivec3 high = rgb(image, {160, 5});
  const glm::ivec3 low = rgb(image, {160, 475});
  EXPECT_GT(high.b - high.r, 120);  // near the zenith: mostly the top colour
  EXPECT_LT(low.b - low.r, high.b - high.r);

  frame_.camera(0).camera.rotation = glm::angleAxis(glm::radians(60.0f), glm::vec3(1, 0, 0));
  image = render();
  const glm::ivec3 below = rgb(image, {160, 475});
  EXPECT_GT(below.g - below.r, 100);  // looking down past the horizon: the bottom colour
}

TEST_F(CameraTest, CloudsTurnWithTheirRotation) {
  frame_.environment.sky.clouds = {.count = 36, .seed = 3, .minElevation = 2, .maxElevation = 6};
  // Returns one flag for each pixel of the upper half, true where the colour is more than 6 levels
  // from the plain sky. Comparing these masks shows whether the clouds moved.
  const auto cloudPixels = [&](float rotation) {
    frame_.environment.sky.clouds.rotation = rotation;
    frame_.clear();
    frame_.addCamera(frontCamera());
    const Image image = render();
    std::vector<bool> cloud;
    for (int x = 0; x < kSize.x; ++x) {
      for (int y = 0; y < kSize.y / 2; ++y) cloud.push_back(!near(rgb(image, {x, y}), skyPixel(), 6));
    }
    return cloud;
  };
  const std::vector<bool> first = cloudPixels(0.0f);
  EXPECT_GT(std::count(first.begin(), first.end(), true), 200);
  // The same seed and rotation must give the same clouds again; otherwise the difference at 20
  // would prove nothing about rotation.
  EXPECT_EQ(cloudPixels(0.0f), first);
  EXPECT_NE(cloudPixels(20.0f), first);
}

}  // namespace
}  // namespace engine::render::testing
