/*
 * Checks how canvas scale, anchors, transforms and nesting turn into pixel rects. The tests build
 * a small interface, set a screen size or change an object, and compare the result with numbers
 * worked out by hand. Offsets in a UiRect are in canvas units with y upwards, while the expected
 * pixel rects are measured from the top-left corner with y downwards. Pixel rects are read after
 * ui.layout(), whereas canvas and rect sizes are also read without that call.
 */
#include "tests/engine/ui/ui_fixture.h"

namespace engine::ui {
namespace {

// The reference is 540x960, so 1080x1440 gives 1080 / 540 = 2 by width (match 0) and 1440 / 960 =
// 1.5 by height (match 1). Half way is the geometric mean, sqrt(2 * 1.5) = 1.7320508, not the
// average 1.75.
struct ScaleCase {
  glm::vec2 screen;
  float match;
  float scale;
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
  *os << c.screen.x << "x" << c.screen.y << " matching " << c.match;
}

class CanvasScale : public UiTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScale, MatchesWidthHeightOrABlend) {
  const ScaleCase& c = GetParam();
  ui.setScreenSize(c.screen);
  GameObject& root = build({{"name", "C"}, {"components", {{"Canvas", {{"matchWidthOrHeight", c.match}}}}}});
  const Canvas& canvas = *root.getComponent<Canvas>();
  EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4);
  // Canvas units times the scale give back the screen: 1080x1440 at scale 1.5 is a canvas of
  // 720x960.
  EXPECT_NEAR(canvas.size().x, c.screen.x / c.scale, 1e-3);
  EXPECT_NEAR(canvas.size().y, c.screen.y / c.scale, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Ui, CanvasScale,
                         ::testing::Values(ScaleCase{{540, 960}, 0.0f, 1.0f}, ScaleCase{{1080, 1920}, 0.5f, 2.0f},
                                           ScaleCase{{1080, 1440}, 0.0f, 2.0f}, ScaleCase{{1080, 1440}, 1.0f, 1.5f},
                                           ScaleCase{{1080, 1440}, 0.5f, 1.7320508f}));

// One rect under a canvas that matches width (reference 540x960), on three screens.
struct AnchorCase {
  const char* name;
  nlohmann::json rect;
  Rect onReference;  // 540x960, scale 1
  Rect onDouble;     // 1080x1920, scale 2
  Rect onTall;       // 1080x2400, scale 2 and a taller canvas of 540x1200
};

class Anchors : public UiTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(Anchors, PlaceRectsOnEveryScreen) {
  const AnchorCase& c = GetParam();
  // Built once for all three screens, so the rects must be worked out again from the anchors and
  // not from the pixels of the previous screen.
  build(canvasWith({{{"name", "R"}, {"components", {{"UiRect", c.rect}}}}}));
  const std::pair<glm::vec2, Rect> screens[] = {
      {{540, 960}, c.onReference}, {{1080, 1920}, c.onDouble}, {{1080, 2400}, c.onTall}};
  for (const auto& [screen, expected] : screens) {
    ui.setScreenSize(screen);
    ui.layout();
    const Rect& r = pixels("R");
    EXPECT_NEAR(r.x, expected.x, 1e-3) << screen.x << "x" << screen.y;
    EXPECT_NEAR(r.y, expected.y, 1e-3) << screen.x << "x" << screen.y;
    EXPECT_NEAR(r.width, expected.width, 1e-3) << screen.x << "x" << screen.y;
    EXPECT_NEAR(r.height, expected.height, 1e-3) << screen.x << "x" << screen.y;
  }
}

void PrintTo(const AnchorCase& c, std::ostream* os) { *os << c.name; }

// Size is added to the span between the anchors: StretchedWithInset is 540 - 40 = 500 wide, and on
// the tall screen (1200 - 40) * 2 = 2320 high. LeftEdgeAboveCentre has its centre 100 units above
// the middle, so its top is at 480 - 100 - 30 = 350, or (600 - 100 - 30) * 2 = 940 on the tall
// screen.
INSTANTIATE_TEST_SUITE_P(
    Ui, Anchors,
    ::testing::Values(
        AnchorCase{"Centred", {{"size", {100, 50}}}, {220, 455, 100, 50}, {440, 910, 200, 100}, {440, 1150, 200, 100}},
        AnchorCase{"TopRightCorner",
                   {{"anchorMin", {1, 1}},
                    {"anchorMax", {1, 1}},
                    {"pivot", {1, 1}},
                    {"anchoredPosition", {-10, -10}},
                    {"size", {100, 50}}},
                   {430, 10, 100, 50},
                   {860, 20, 200, 100},
                   {860, 20, 200, 100}},
        AnchorCase{"BottomBar",
                   {{"anchorMin", {0, 0}}, {"anchorMax", {1, 0}}, {"pivot", {0.5, 0}}, {"size", {0, 80}}},
                   {0, 880, 540, 80},
                   {0, 1760, 1080, 160},
                   {0, 2240, 1080, 160}},
        AnchorCase{"StretchedWithInset",
                   {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {-40, -40}}},
                   {20, 20, 500, 920},
                   {40, 40, 1000, 1840},
                   {40, 40, 1000, 2320}},
        AnchorCase{"LeftEdgeAboveCentre",
                   {{"anchorMin", {0, 0.5}},
                    {"anchorMax", {0, 0.5}},
                    {"pivot", {0, 0.5}},
                    {"anchoredPosition", {20, 100}},
                    {"size", {60, 60}}},
                   {20, 350, 60, 60},
                   {40, 700, 120, 120},
                   {40, 940, 120, 120}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, MovingTheTransformMovesTheRectAndScreensKeepTheMove) {
  build(canvasWith({box("R", {0, 0}, {100, 50})}));
  ui.layout();
  GameObject& r = object("R");
  // The next layout turns this move of the transform into an anchored position of 30, which is why
  // it outlasts the screen change below: 220 + 30 = 250, then 250 * 2 = 500.
  r.setLocalPosition(r.localPosition() + glm::vec3(30, 0, 0));
  ui.layout();
  EXPECT_EQ(pixels("R"), (Rect{250, 455, 100, 50}));
  EXPECT_EQ(get<UiRect>("R").anchoredPosition(), glm::vec2(30, 0));
  EXPECT_EQ(glm::vec2(r.position()), glm::vec2(300, 480)) << "world positions are pixels from the bottom-left";

  ui.setScreenSize({1080, 1920});
  ui.layout();
  EXPECT_EQ(pixels("R"), (Rect{500, 910, 200, 100}));
  EXPECT_EQ(get<UiRect>("R").anchoredPosition(), glm::vec2(30, 0));
  // Replaces the earlier move instead of adding to it: x returns to 220 * 2 = 440, and 100 units
  // down gives (455 + 100) * 2 = 1110.
  get<UiRect>("R").setAnchoredPosition({0, -100});
  ui.layout();
  EXPECT_EQ(pixels("R"), (Rect{440, 1110, 200, 100}));
}

TEST_F(UiTest, ChildrenSitInTheirParentsRectAndScale) {
  const nlohmann::json corner = {
      {"name", "Corner"},
      {"components",
       {{"UiRect", {{"anchorMin", {0, 1}}, {"anchorMax", {0, 1}}, {"pivot", {0, 1}}, {"size", {50, 50}}}}}}};
  const nlohmann::json fill = {
      {"name", "Fill"}, {"components", {{"UiRect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}}}}}};
  // "Group" has no rect of its own: it passes its parent's on.
  build(canvasWith({box("Parent", {100, 0}, {200, 200}, nlohmann::json::object(),
                        {corner, {{"name", "Group"}, {"children", {fill}}}})}));
  // The rect grows about its centre at pixel 370,480, so the left edge is 370 - 200 = 170. The
  // children inherit the factor: the 50 unit Corner covers 100 pixels.
  object("Parent").setLocalScale({2, 2, 1});
  ui.layout();
  EXPECT_EQ(pixels("Parent"), (Rect{170, 280, 400, 400}));
  EXPECT_EQ(pixels("Corner"), (Rect{170, 280, 100, 100}));
  EXPECT_EQ(pixels("Fill"), pixels("Parent"));
  EXPECT_EQ(get<UiRect>("Fill").pixelScale(), glm::vec2(2, 2));
}

TEST_F(UiTest, SizesAreKnownBeforeAnyLayout) {
  ui.setScreenSize({1080, 2400});
  build(canvasWith(
      {{{"name", "Bar"},
        {"components", {{"UiRect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 0}}, {"size", {-40, 80}}}}}}}}));
  // Both sizes are in canvas units. The screen has scale 2, so the canvas is 540x1200 and the bar
  // 540 - 40 = 500 wide, not 1000.
  EXPECT_EQ(get<UiRect>("Bar").rectSize(), glm::vec2(500, 80));
  EXPECT_EQ(get<UiRect>("Canvas").rectSize(), glm::vec2(540, 1200));
}

}  // namespace
}  // namespace engine::ui
