/*
 * Builds small UI trees from JSON, draws them and compares the commands that land in the draw
 * list: their order, pixel rects, colours, fills and texts. Where input or time matters, fingers
 * are set first, then a frame runs, and the draw after it shows the result. Parameterised suites
 * cover image fills, text alignment and text fitting; the other cases cover masks, pressed
 * buttons, picture lookup and heap use. Most expected rects follow from a 540 by 960 screen whose
 * centre, (270, 480), is the origin of the box positions.
 */
#include "tests/engine/ui/allocation_count.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::ui {
namespace {

using nlohmann::json;

class DrawTest : public UiTest {
 public:
  // A draw replaces what the list held: two in a row still leave one command per picture.
  void draw() { ui.draw(list); }
  template <class T>
  std::vector<T> all() const {
    // Returns copies in draw order, so one frame's commands can be kept and compared after the
    // next draw.
    std::vector<T> out;
    for (const DrawCommand& c : list.commands()) {
      if (const T* t = std::get_if<T>(&c)) out.push_back(*t);
    }
    return out;
  }
  DrawList list;
};

// With drawn false, the fields after it are not looked at.
struct FillCase {
  const char* name;
  json image;
  bool drawn;
  FillMethod fill;
  float amount;
  float origin;
  bool clockwise;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// value.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class Fills : public DrawTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(Fills, ReachTheDrawList) {
  const FillCase& c = GetParam();
  build(canvasWith({box("Ring", {0, 0}, {200, 100}, {{"Image", c.image}})}));
  draw();
  const auto images = all<DrawImage>();
  ASSERT_EQ(images.size(), c.drawn ? 1u : 0u);
  if (!c.drawn) return;
  // 200 by 100 about (270, 480) puts the top left corner at (170, 430).
  EXPECT_EQ(images[0].rect, (Rect{170, 430, 200, 100}));
  EXPECT_EQ(images[0].fill, c.fill);
  EXPECT_FLOAT_EQ(images[0].fillAmount, c.amount);
  EXPECT_FLOAT_EQ(images[0].fillOrigin, c.origin);
  EXPECT_EQ(images[0].clockwise, c.clockwise);
}

// Radial origins change from side numbers to fractions of a turn clockwise from the top: 2 becomes
// 0, 0 becomes 0.5 and 3 becomes 0.75. A horizontal origin of 1 stays 1, the right edge. The
// method may be given by name or by number, as 3 for Radial360, and an amount of 1.5 is clamped to
// 1. A filled amount of zero or a colour with zero alpha yields no command at all.
INSTANTIATE_TEST_SUITE_P(
    Ui, Fills,
    ::testing::Values(
        FillCase{"NoFill", json::object(), true, FillMethod::None, 1, 0, true},
        FillCase{"RadialFromTop",
                 {{"fillMethod", "Radial360"}, {"fillOrigin", 2}, {"fillAmount", 0.25}},
                 true,
                 FillMethod::Radial360,
                 0.25f,
                 0.0f,
                 true},
        FillCase{"RadialFromBottomAnticlockwise",
                 {{"fillMethod", "Radial360"}, {"fillOrigin", 0}, {"fillAmount", 0.6}, {"fillClockwise", false}},
                 true,
                 FillMethod::Radial360,
                 0.6f,
                 0.5f,
                 false},
        FillCase{"RadialFromLeft",
                 {{"fillMethod", 3}, {"fillOrigin", 3}, {"fillAmount", 1}},
                 true,
                 FillMethod::Radial360,
                 1.0f,
                 0.75f,
                 true},
        FillCase{"HorizontalFromRight",
                 {{"fillMethod", "Horizontal"}, {"fillOrigin", 1}, {"fillAmount", 0.4}},
                 true,
                 FillMethod::Horizontal,
                 0.4f,
                 1.0f,
                 true},
        FillCase{"VerticalAmountClamped",
                 {{"fillMethod", "Vertical"}, {"fillAmount", 1.5}},
                 true,
                 FillMethod::Vertical,
                 1.0f,
                 0.0f,
                 true},
        FillCase{"EmptyFillDrawsNothing",
                 {{"fillMethod", "Horizontal"}, {"fillAmount", 0}},
                 false,
                 FillMethod::None,
                 0,
                 0,
                 true},
        FillCase{"ClearColourDrawsNothing", {{"color", {1, 1, 1, 0}}}, false, FillMethod::None, 0, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The message must quote the bad value and list the accepted names, so that a mistake in a scene
// can be corrected from the text alone.
TEST_F(DrawTest, UnknownFillMethodIsRefusedByName) {
  std::vector<GameObject*> none;
  NameContext context(world, none);
  FillMethod m{};
  try {
    readField(json("Spiral"), m, context);
    FAIL() << "accepted";
  } catch (const FieldError& e) {
    EXPECT_NE(std::string(e.what()).find("'Spiral'; expected one of None, Horizontal, Vertical, Radial360"),
              std::string::npos)
        << e.what();
  }
}

TEST_F(DrawTest, ParentsDrawBeforeChildrenInPixelsOfTheScreen) {
  // Twice the usual 540 by 960 in both directions, so lengths double: the 300 by 100 panel becomes
  // 600 by 200 at (240, 860), its radius 12 becomes 24 and the font size 20 becomes 40.
  ui.setScreenSize({1080, 1920});
  const json icon = box("Icon", {-50, 0}, {50, 50}, {{"Image", {{"picture", "coin"}}}});
  const json label =
      box("Label", {50, 0}, {100, 50}, {{"Text", {{"text", "Altın 10"}, {"fontSize", 20}, {"bold", true}}}});
  build(canvasWith(
      {box("Back", {0, 0}, {300, 100}, {{"Panel", {{"color", {1, 0, 0}}, {"cornerRadius", 12}}}}, {icon, label})}));
  draw();
  ASSERT_EQ(list.commands().size(), 3u);
  const auto& back = std::get<DrawImage>(list.commands()[0]);
  EXPECT_EQ(back.rect, (Rect{240, 860, 600, 200}));
  // The colour was given with three numbers; alpha is filled in as 1.
  EXPECT_EQ(back.color, glm::vec4(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(back.cornerRadius, 24);
  const auto& pic = std::get<DrawImage>(list.commands()[1]);
  // The name reaches the list even when the picture is unresolved and its id is 0.
  EXPECT_EQ(list.textOf(pic.pictureName), "coin");
  EXPECT_EQ(pic.picture, 0u) << "no resolver knows it";
  const auto& text = std::get<DrawText>(list.commands()[2]);
  EXPECT_EQ(list.textOf(text.text), "Altın 10");
  EXPECT_FLOAT_EQ(text.size, 40);
  EXPECT_TRUE(text.bold);
}

TEST_F(DrawTest, MaskClipsItsContentAndSkipsWhatIsOutOfView) {
  build(canvasWith({box("View", {0, 0}, {200, 200}, {{"Image", json::object()}, {"RectMask", json::object()}},
                        {box("In", {50, 0}, {100, 100}, {{"Image", json::object()}}),
                         box("Out", {400, 0}, {100, 100}, {{"Image", json::object()}})}),
                    box("After", {0, 300}, {50, 50}, {{"Image", json::object()}})}));
  draw();
  // Five commands: the mask's picture, clip on, "In", clip off, "After". "Out" starts at x = 620,
  // past the mask's right edge at 370, so it is left out entirely.
  ASSERT_EQ(list.commands().size(), 5u);
  EXPECT_TRUE(std::holds_alternative<DrawImage>(list.commands()[0])) << "the mask's own picture is not clipped";
  EXPECT_EQ(std::get<DrawClip>(list.commands()[1]).rect, (Rect{170, 380, 200, 200}));
  EXPECT_EQ(std::get<DrawImage>(list.commands()[2]).rect, pixels("In"));
  // Clipping must end before the next sibling, or "After", which lies outside the mask, would be
  // cut away.
  EXPECT_FALSE(std::get<DrawClip>(list.commands()[3]).enabled);
  EXPECT_EQ(std::get<DrawImage>(list.commands()[4]).rect, pixels("After"));
}

struct PlaceCase {
  const char* alignment;
  glm::vec2 position;
  HorizontalAlign align;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.alignment; }

class TextPlacement : public DrawTest, public ::testing::WithParamInterface<PlaceCase> {};

// The x is the anchor that the alignment refers to: 170 for left, 270 for centre, 370 for right.
// The y is the top of the line, so the middle is 430 + (100 - 20) / 2 = 470 and the bottom is 530
// - 20 = 510.
TEST_P(TextPlacement, FollowsAlignmentWithMeasuredSize) {
  // The rect is (170, 430) 200x100; "abcd" at 20 measures 40x20.
  build(canvasWith({box("T", {0, 0}, {200, 100},
                        {{"Text", {{"text", "abcd"}, {"fontSize", 20}, {"alignment", GetParam().alignment}}}})}));
  draw();
  const auto texts = all<DrawText>();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].position, GetParam().position);
  EXPECT_EQ(texts[0].align, GetParam().align);
}

INSTANTIATE_TEST_SUITE_P(Ui, TextPlacement,
                         ::testing::Values(PlaceCase{"UpperLeft", {170, 430}, HorizontalAlign::Left},
                                           PlaceCase{"MiddleCenter", {270, 470}, HorizontalAlign::Center},
                                           PlaceCase{"MiddleLeft", {170, 470}, HorizontalAlign::Left},
                                           PlaceCase{"LowerRight", {370, 510}, HorizontalAlign::Right}),
                         [](const auto& info) { return std::string(info.param.alignment); });

// The fixture measures a character as half its size (0.6 in bold) and a line as its size. On the
// 540 wide screen the safe margins leave x from 16 to 524.
struct FitCase {
  const char* name;
  json text;
  glm::vec2 position;  // of a rect from the screen's centre
  glm::vec2 size;
  // The font size after any shrinking, which may be below the fontSize asked for.
  float drawnSize;
  // The text as drawn, with a newline wherever wrapping broke it.
  const char* lines;
  float x;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class TextFit : public DrawTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(TextFit, ShrinksOrWrapsIntoItsRoom) {
  const FitCase& c = GetParam();
  build(canvasWith({box("T", c.position, c.size, {{"Text", c.text}})}));
  draw();
  const auto texts = all<DrawText>();
  ASSERT_EQ(texts.size(), 1u);
  // Sizes step down in whole numbers until the text fits its room. A text without bestFit is held
  // to the screen's safe margins alone, not to its rect.
  EXPECT_FLOAT_EQ(texts[0].size, c.drawnSize);
  EXPECT_EQ(list.textOf(texts[0].text), c.lines);
  // Centred texts keep the rect's centre, 270. In the left edge case the rect begins at 20 - 100 =
  // -80, so the text is moved to the margin at 16.
  EXPECT_FLOAT_EQ(texts[0].position.x, c.x);
}

// The cases keep pointers into these strings, so both must last as long as the tests and stay
// unchanged.
const std::string kAlphabet = "abcdefghijklmnopqrstuvwxyz";  // 260 wide at 20
const std::string kHint = "tap and flip to kill zombies";    // 280 wide at 20

// The 26 letters are 13 times the size wide: 195 at 15 fits 200, 208 at 16 does not. In bold they
// are 15.6 times the size, so 12 is the limit. Twenty letters fill 200 exactly at 20, and the
// outline pushes them to 19. Wrapped into a height of 30, two lines allow 15. Thirty letters
// within 508 pixels of safe width give 33 (495 wide, against 510 at 34). The counter starts at 420
// and has 104 pixels to the margin: 17 takes 102, 18 would take 108.
INSTANTIATE_TEST_SUITE_P(
    Ui, TextFit,
    ::testing::Values(
        FitCase{"BestFitTakesTheLargestWholeSizeThatFits",
                {{"text", kAlphabet}, {"fontSize", 20}, {"bestFit", true}},
                {0, 0},
                {200, 100},
                15,
                kAlphabet.c_str(),
                270},
        FitCase{"BestFitStopsAtItsMinimum",
                {{"text", kAlphabet}, {"fontSize", 20}, {"bestFit", true}, {"minFontSize", 18}},
                {0, 0},
                {200, 100},
                18,
                kAlphabet.c_str(),
                270},
        FitCase{"PlainTextMayLeaveItsRect",
                {{"text", kAlphabet}, {"fontSize", 20}},
                {0, 0},
                {200, 100},
                20,
                kAlphabet.c_str(),
                270},
        FitCase{"BoldIsMeasuredInBold",
                {{"text", kAlphabet}, {"fontSize", 20}, {"bestFit", true}, {"bold", true}},
                {0, 0},
                {200, 100},
                12,
                kAlphabet.c_str(),
                270},
        FitCase{"AnOutlineTakesRoom",
                {{"text", "abcdefghijklmnopqrst"}, {"fontSize", 20}, {"bestFit", true}, {"outlineColor", {0, 0, 0, 1}}},
                {0, 0},
                {200, 100},
                19,
                "abcdefghijklmnopqrst",
                270},
        FitCase{"WrapBreaksBetweenWords",
                {{"text", kHint}, {"fontSize", 20}, {"wrap", true}},
                {0, 0},
                {200, 100},
                20,
                "tap and flip to kill\nzombies",
                270},
        FitCase{"WrapKeepsBreaksAndSpacesWithinLines",
                {{"text", "ab  cd\nef"}, {"fontSize", 20}, {"wrap", true}},
                {0, 0},
                {200, 100},
                20,
                "ab cd\nef",
                270},
        FitCase{"WrappedBestFitFillsTheHeight",
                {{"text", kHint}, {"fontSize", 20}, {"wrap", true}, {"bestFit", true}, {"minFontSize", 5}},
                {0, 0},
                {200, 30},
                15,
                "tap and flip to kill\nzombies",
                270},
        FitCase{"NoTextEntersTheSafeMargins",
                {{"text", "abcdefghijklmnopqrstuvwxyzabcd"}, {"fontSize", 40}},
                {0, 0},
                {700, 100},
                33,
                "abcdefghijklmnopqrstuvwxyzabcd",
                270},
        FitCase{"ARectPastTheLeftEdgeStartsAtTheMargin",
                {{"text", "abcd"}, {"fontSize", 20}, {"alignment", "MiddleLeft"}},
                {-250, 0},
                {200, 100},
                20,
                "abcd",
                16},
        FitCase{"ACounterNearTheRightEdgeShrinksBeforeIt",
                {{"text", "123456789012"}, {"fontSize", 20}, {"alignment", "MiddleLeft"}},
                {250, 0},
                {200, 100},
                17,
                "123456789012",
                420}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawTest, ATextIsFittedAgainWhenItChanges) {
  build(
      canvasWith({box("T", {0, 0}, {200, 100}, {{"Text", {{"text", "short"}, {"fontSize", 20}, {"bestFit", true}}}})}));
  // Draws first, then reads, so each call reports the size for the text as it is now.
  const auto drawnSize = [&] {
    draw();
    return all<DrawText>().at(0).size;
  };
  EXPECT_FLOAT_EQ(drawnSize(), 20);
  get<Text>("T").setText(kAlphabet);
  EXPECT_FLOAT_EQ(drawnSize(), 15);
  // Going back to 20 shows that fitting starts again from the asked size, not from the 15 of the
  // longer text.
  get<Text>("T").setText("short");
  EXPECT_FLOAT_EQ(drawnSize(), 20);
}

TEST_F(DrawTest, PressedButtonsTintOrShrink) {
  build(canvasWith(
      {box("Tinted", {-150, 0}, {200, 100}, {{"Image", json::object()}, {"Button", json::object()}}),
       box("Punched", {150, 0}, {200, 100}, {{"Image", json::object()}, {"Button", {{"transition", "Scale"}}}},
           {box("Inside", {0, 0}, {100, 50}, {{"Image", json::object()}})})}));
  draw();
  const auto before = all<DrawImage>();
  // Two fingers hold both buttons at once, at their centres: 270 - 150 = 120 and 270 + 150 = 420.
  input.fingerDown(0, {120, 480});
  input.fingerDown(1, {420, 480});
  // The touches take effect in the frame, so it has to run before the draw.
  frame();
  draw();
  const auto pressed = all<DrawImage>();
  ASSERT_EQ(pressed.size(), 3u);
  EXPECT_EQ(pressed[0].color, get<Button>("Tinted").pressedColor);
  // The full rect is 200 by 100 about (420, 480). At 0.92 it is 184 by 92, so its corner moves to
  // (420 - 92, 480 - 46).
  EXPECT_EQ(pressed[1].rect, (Rect{328, 434, 184, 92})) << "0.92 about the pivot";
  EXPECT_EQ(pressed[2].rect, (Rect{374, 457, 92, 46})) << "its content shrinks with it";
  // Switched off while still held, so the draw after the release must show the disabled colour.
  get<Button>("Tinted").interactable = false;
  input.fingerUp(0);
  input.fingerUp(1);
  frame();
  draw();
  const auto after = all<DrawImage>();
  EXPECT_EQ(after[0].color, get<Button>("Tinted").disabledColor);
  EXPECT_EQ(after[1].rect, before[1].rect);
}

TEST_F(DrawTest, PicturesResolveOnceAndKeepTheirAspect) {
  int asked = 0;
  // Stands in for the picture store: it answers with an id and a size in pixels, and counts how
  // often it is asked.
  ui.setPictureResolver([&](std::string_view name) {
    ++asked;
    return name == "coin" ? PictureInfo{7, {50, 100}} : PictureInfo{9, {10, 10}};
  });
  build(canvasWith({box("Coin", {0, 0}, {100, 100}, {{"Image", {{"picture", "coin"}, {"preserveAspect", true}}}})}));
  draw();
  // The second draw has to reuse the first answer, which the count of 1 below confirms.
  draw();
  auto images = all<DrawImage>();
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].picture, 7u);
  // A 50 by 100 picture in a 100 by 100 rect keeps its full height and half the width, centred at
  // 270 - 25 = 245.
  EXPECT_EQ(images[0].rect, (Rect{245, 430, 50, 100}));
  EXPECT_EQ(asked, 1);
  // A changed name drops the remembered answer, so the resolver is asked once more.
  get<Image>("Coin").picture = "gem";
  draw();
  EXPECT_EQ(all<DrawImage>()[0].picture, 9u);
  EXPECT_EQ(asked, 2);
}

TEST_F(DrawTest, SteadyFramesAllocateNothing) {
  // Two pages side by side in a 600 wide content under a 300 wide view, so there is something to
  // scroll.
  const json pages = {box("P0", {-150, 0}, {300, 200}, {{"Image", json::object()}}),
                      box("P1", {150, 0}, {300, 200}, {{"Image", json::object()}})};
  build(canvasWith(
      {box("Ring", {0, 300}, {100, 100}, {{"Image", {{"fillMethod", "Radial360"}, {"fillAmount", 0.5}}}}),
       box("Gold", {0, 400}, {200, 50}, {{"Text", {{"text", "1250"}, {"bestFit", true}}}}),
       box("Ok", {0, -300}, {200, 100}, {{"Image", json::object()}, {"Button", json::object()}}),
       box("Scroll", {0, 0}, {300, 200},
           {{"Image", json::object()}, {"RectMask", json::object()}, {"ScrollView", {{"content", "Content"}}}},
           {box("Content", {150, 0}, {600, 200}, json::object(), pages)})}));
  int heard = 0;
  // Both observers are set so that their calls are part of the measured frames; the callbacks do
  // no more than add to a counter.
  ui.observer.visibility = [&](const GameObject&, bool) { ++heard; };
  ui.observer.text = [&](const GameObject&, std::string_view) { ++heard; };
  input.fingerDown(0, {270, 480});
  float x = 270;
  // Moves the finger 2 pixels left each frame, so the scroll view is dragged throughout and the
  // layout never stands still.
  auto step = [&] {
    x -= 2;
    input.fingerMove(0, {x, 480});
    frame();
    draw();
  };
  // Warm-up: buffers that grow on first use and the start of the drag are over before counting
  // begins.
  for (int i = 0; i < 10; ++i) step();
  probe::startCountingAllocations();
  // One known allocation proves that the counter works; without it, a zero below could come from a
  // probe that sees nothing.
  std::vector<int> sample(10);
  ASSERT_EQ(probe::stopCountingAllocations(), 1) << "the probe sees allocations";
  probe::startCountingAllocations();
  for (int i = 0; i < 30; ++i) step();
  // The count stops as this argument is evaluated, so what the assertion itself allocates
  // afterwards is left out.
  EXPECT_EQ(probe::stopCountingAllocations(), 0);
  EXPECT_TRUE(get<ScrollView>("Scroll").dragging());
  // Without this check, observers that were never called would go unnoticed and the result would
  // not cover them.
  EXPECT_GT(heard, 0);
}

}  // namespace
}  // namespace engine::ui
