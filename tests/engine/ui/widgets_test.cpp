/*
 * Drives sliders, scroll views and toggles with simulated touches and checks their values,
 * callbacks and pixel rects. The tests describe a widget tree as JSON, build it under a canvas
 * whose units equal screen pixels at 540x960, and then look the widgets up by name. A finger
 * change takes effect when a frame runs, because the fixture passes input to the UI just before
 * the world advances, so each one is followed by a frame. Expected positions are worked out from
 * boxes placed around the screen centre, (270, 480).
 */
#include "tests/engine/ui/ui_fixture.h"

namespace engine::ui {
namespace {

using nlohmann::json;

// Anchors on the parent's opposite corners with no extra size make the rect exactly as large as
// its parent.
const json kStretch = {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}};

struct SliderCase {
  const char* direction;
  float value;  // after a tap at (170, 580)
  // Left, top, width and height in screen pixels, with y growing downwards.
  Rect fill;
};

// GoogleTest finds this by argument-dependent lookup, so it has to share the namespace of
// SliderCase. A failure then names the direction instead of dumping bytes.
void PrintTo(const SliderCase& c, std::ostream* os) { *os << c.direction; }

class SliderDirections : public UiTest, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderDirections, TapSetsTheValueAndTheFillFollows) {
  const SliderCase& c = GetParam();
  const json fill = {{"name", "Fill"}, {"components", {{"Image", json::object()}, {"UiRect", kStretch}}}};
  const json area = {{"name", "Area"}, {"components", {{"UiRect", kStretch}}}, {"children", {fill}}};
  // The 400x400 bar covers x 70 to 470 and y 280 to 680. The tap at (170, 580) is therefore
  // 100/400 = 0.25 from the left and 300/400 = 0.75 from the top, which BottomToTop reads as 0.25.
  build(canvasWith(
      {box("Bar", {0, 0}, {400, 400},
           {{"Image", json::object()}, {"Slider", {{"fillRect", "Fill"}, {"direction", c.direction}}}}, {area})}));
  std::vector<float> heard;
  get<Slider>("Bar").onValueChanged.push_back([&](float v) { heard.push_back(v); });
  tap({170, 580});
  EXPECT_FLOAT_EQ(get<Slider>("Bar").value, c.value);
  // Exactly one call is expected: lifting the finger where it went down must not report the value
  // again.
  EXPECT_EQ(heard, std::vector<float>{c.value});
  // The pixel rects are laid out again here so that the fill is read at its new value.
  ui.layout();
  EXPECT_EQ(pixels("Fill"), c.fill);
}

// The fill starts at the edge where the value is 0. RightToLeft at 0.75 covers 300 of 400 pixels
// and so begins at x 170, and BottomToTop at 0.25 covers the lowest 100, from y 580. The direction
// doubles as the test name, which must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Ui, SliderDirections,
                         ::testing::Values(SliderCase{"LeftToRight", 0.25f, {70, 280, 100, 400}},
                                           SliderCase{"RightToLeft", 0.75f, {170, 280, 300, 400}},
                                           SliderCase{"BottomToTop", 0.25f, {70, 580, 400, 100}},
                                           SliderCase{"TopToBottom", 0.75f, {70, 280, 400, 300}}),
                         [](const auto& info) { return std::string(info.param.direction); });

TEST_F(UiTest, SliderFollowsADragAndIgnoresTouchesWhenNotInteractable) {
  // The bar spans x 70 to 470, so x 120 gives 50/400 = 0.125 and x 370 gives 300/400 = 0.75. At x
  // 600 the finger is past the right end but still holds the slider.
  build(canvasWith({box("Bar", {0, 0}, {400, 40}, {{"Image", json::object()}, {"Slider", json::object()}})}));
  Slider& bar = get<Slider>("Bar");
  input.fingerDown(0, {120, 480});
  frame();
  EXPECT_FLOAT_EQ(bar.value, 0.125f);
  input.fingerMove(0, {370, 480});
  frame();
  EXPECT_FLOAT_EQ(bar.value, 0.75f);
  input.fingerMove(0, {600, 480});
  frame();
  EXPECT_FLOAT_EQ(bar.value, 1.0f) << "clamped";
  input.fingerUp(0);
  frame();

  // The value is 1 at this point, so a tap that got through would show as 0.125.
  bar.interactable = false;
  tap({120, 480});
  EXPECT_FLOAT_EQ(bar.value, 1.0f);
  bar.setValue(-3);
  EXPECT_FLOAT_EQ(bar.value, 0.0f) << "code still sets it, within 0..1";
}

// A 300x200 view at the screen centre over a 900-wide content of three pages.
class ScrollTest : public UiTest {
 public:
  // Takes the ScrollView fields by value because it adds the content reference to them. The view
  // covers x 120 to 420, and offsets run from 0 to 900 - 300 = 600, one page every 300. The
  // closing frame lets the new components run once before a test touches them.
  void make(json scroll) {
    scroll["content"] = "Content";
    json pages = json::array();
    for (int i = 0; i < 3; ++i) {
      pages.push_back({{"name", "Page" + std::to_string(i)},
                       {"components",
                        {{"Image", json::object()},
                         {"UiRect",
                          {{"anchorMin", {0, 0}},
                           {"anchorMax", {0, 1}},
                           {"pivot", {0, 0.5}},
                           {"anchoredPosition", {300 * i, 0}},
                           {"size", {300, 0}}}}}}});
    }
    const json content = {
        {"name", "Content"},
        {"components",
         {{"UiRect", {{"anchorMin", {0, 0.5}}, {"anchorMax", {0, 0.5}}, {"pivot", {0, 0.5}}, {"size", {900, 200}}}}}},
        {"children", pages}};
    build(canvasWith(
        {box("Scroll", {0, 0}, {300, 200},
             {{"Image", json::object()}, {"RectMask", json::object()}, {"ScrollView", scroll}}, {content})}));
    frame();
  }
  ScrollView& view() { return get<ScrollView>("Scroll"); }
  // Moves the finger by dx in equal steps, one per frame, so fewer steps mean a faster throw: -120
  // in 3 steps is 40 pixels a frame. It starts at x 370, inside the view, and the release gets a
  // frame of its own after the last move.
  void drag(float dx, int steps = 4) {
    input.fingerDown(0, {370, 480});
    frame();
    for (int i = 1; i <= steps; ++i) {
      input.fingerMove(0, {370 + dx * static_cast<float>(i) / static_cast<float>(steps), 480});
      frame();
    }
    input.fingerUp(0);
    frame();
  }
  // Runs whole frames at 60 per second, dropping any fraction: 0.5 s is 30 frames.
  void settle(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) frame();
  }
};

struct SnapCase {
  const char* name;
  int startPage;
  float dx;
  int page;
};

void PrintTo(const SnapCase& c, std::ostream* os) { *os << c.name; }

class PageSnap : public ScrollTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(PageSnap, SettlesOnTheNextPreviousOrSamePage) {
  const SnapCase& c = GetParam();
  make({{"pageSnap", true}});
  // The start page is set before the listener is added, so only page changes caused by the drag
  // are recorded.
  view().scrollToPage(c.startPage, false);
  std::vector<int> pages;
  view().onPageChanged.push_back([&](int p) { pages.push_back(p); });
  drag(c.dx);
  settle(0.5);
  EXPECT_EQ(view().page(), c.page);
  EXPECT_NEAR(view().scrollOffset().x, 300.0f * static_cast<float>(c.page), 1e-3);
  // Snapping back reports nothing, and a drag across two pages reports the final page alone, not
  // the one passed on the way.
  EXPECT_EQ(pages, c.page == c.startPage ? std::vector<int>{} : std::vector<int>{c.page});
}

// With 300-pixel pages a 40-pixel drag falls back while 100 pixels turns the page. The -500 drag
// leaves the offset nearer to page 2 at 600 than to page 1 at 300. Drags beyond the first or last
// page stay where they are.
INSTANTIATE_TEST_SUITE_P(Ui, PageSnap,
                         ::testing::Values(SnapCase{"ShortDragSnapsBack", 0, -40, 0},
                                           SnapCase{"PastThresholdTurns", 0, -100, 1},
                                           SnapCase{"BackOnePage", 1, 100, 0}, SnapCase{"RightOnFirstStays", 0, 150, 0},
                                           SnapCase{"LeftOnLastStays", 2, -150, 2},
                                           SnapCase{"LongDragTurnsTwo", 0, -500, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollTest, ContentFollowsTheFingerAndDrawsClipped) {
  make({{"pageSnap", true}});
  EXPECT_EQ(view().pageCount(), 3);
  input.fingerDown(0, {370, 480});
  frame();
  input.fingerMove(0, {270, 480});
  frame();
  EXPECT_NEAR(view().scrollOffset().x, 100, 1e-3) << "the content stays under the finger";
  ui.layout();
  // Page1 begins 300 into the content, so at offset 100 it is drawn at 120 + 300 - 100 = 320.
  EXPECT_NEAR(pixels("Page1").x, 320, 1e-3);
  // This is 100 pixels right of where the finger went down, so without resistance the offset would
  // be exactly -100.
  input.fingerMove(0, {470, 480});
  frame();
  EXPECT_LT(view().scrollOffset().x, 0) << "pulled past the start";
  EXPECT_GT(view().scrollOffset().x, -100) << "a rubber band gives less than the finger";
  input.fingerUp(0);
  frame();
}

TEST_F(ScrollTest, ThrownContentCoastsSlowsAndStaysInBounds) {
  make({{"pageSnap", false}});
  drag(-120, 3);
  // The offset is taken after the release frame, so later growth comes from the throw alone.
  const float released = view().scrollOffset().x;
  settle(0.2);
  EXPECT_GT(view().scrollOffset().x, released + 10) << "it coasts on";
  settle(4);
  EXPECT_EQ(view().velocity(), glm::vec2(0.0f));
  EXPECT_GE(view().scrollOffset().x, 0.0f);
  EXPECT_LE(view().scrollOffset().x, 600.001f);

  // Puts the content back at its start, so that pulling right goes straight past the edge.
  view().setScrollOffset({0, 0});
  drag(120, 3);
  EXPECT_LT(view().scrollOffset().x, 0.0f);
  settle(1);
  EXPECT_NEAR(view().scrollOffset().x, 0.0f, 1e-3) << "the rubber band springs back";
}

TEST_F(ScrollTest, PagesTurnByCode) {
  make({{"pageSnap", true}});
  view().nextPage();
  settle(0.5);
  EXPECT_EQ(view().page(), 1);
  view().scrollToPage(7);
  settle(0.5);
  EXPECT_EQ(view().page(), 2) << "clamped to the last page";
  EXPECT_NEAR(view().scrollOffset().x, 600, 1e-3);
}

TEST_F(UiTest, ToggleFlipsAndShowsItsMark) {
  const json check = box("Check", {0, 0}, {40, 40}, {{"Image", json::object()}});
  // The toggle starts on, so the first tap turns it off. The mark is a child at the same centre
  // and lies under the tapped point too.
  build(canvasWith(
      {box("Sound", {0, 0}, {100, 100}, {{"Image", json::object()}, {"Toggle", {{"mark", "Check"}}}}, {check})}));
  Toggle& sound = get<Toggle>("Sound");
  std::vector<bool> heard;
  sound.onValueChanged.push_back([&](bool on) { heard.push_back(on); });
  tap({270, 480});
  EXPECT_FALSE(sound.isOn);
  EXPECT_FALSE(object("Check").activeSelf());
  tap({270, 480});
  EXPECT_TRUE(sound.isOn);
  EXPECT_TRUE(object("Check").activeSelf());
  sound.interactable = false;
  tap({270, 480});
  EXPECT_TRUE(sound.isOn);
  // The tap made while it was not interactable adds no third entry.
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace engine::ui
