/*
 * Drives taps, drags and presses by method name through a built interface, and checks which object
 * takes them and which handlers run. A Target adds its object's name to the fixture's list when
 * its method runs, and a Recorder logs pointer events with the press position followed by the
 * present one. Finger input takes effect in the next frame(), so the order of moves and frames
 * decides what is delivered. Pixel positions start at the top-left of a 540x960 screen, while y in
 * box() counts upwards.
 */
#include "tests/engine/ui/ui_fixture.h"

namespace engine::ui {
namespace {

using nlohmann::json;

json clickTo(const char* method, const char* target) {
  return {{"onClick", {{{"target", target}, {"component", "Target"}, {"method", method}}}}};
}

// A button whose click runs SonrakiBolum of a Target on itself, which logs the button's name.
json button(const char* name, glm::vec2 at, json extra = json::object(), json children = json::array()) {
  json components = {{"Image", json::object()}, {"Target", json::object()}, {"Button", clickTo("SonrakiBolum", name)}};
  // Components are replaced whole by key: an extra Button takes the place of the default click
  // binding, which the Hidden button in the press test relies on.
  for (auto& [k, v] : extra.items()) components[k] = v;
  return box(name, at, {200, 100}, components, children);
}

class PointerTest : public UiTest {
 public:
  PointerTest() { make({{"name", "Manager"}, {"components", {{"Target", json::object()}}}}); }
  GameObject& make(const json& data) {
    GameObject& root = build(data);
    for (GameObject* o : built) {
      // Scenes with a Target have to be built through make(): a bare build() does not hand over
      // the list, so clicks would go unrecorded.
      if (Target* t = o->getComponent<Target>()) t->log = &clicked;
    }
    return root;
  }
  Target& target() { return get<Target>("Manager"); }
  std::vector<std::string> clicked;  // names of the buttons whose handler ran
};

// Two buttons overlap at the screen centre; B comes later, so it is drawn over A.
struct Overlap {
  const char* name;
  void (*change)(PointerTest&);
  // Empty when no button may run its handler.
  const char* expected;
};

void PrintTo(const Overlap& c, std::ostream* os) { *os << c.name; }

class HitOrder : public PointerTest, public ::testing::WithParamInterface<Overlap> {};

TEST_P(HitOrder, TopmostRaycastTargetTakesTheTap) {
  make(canvasWith({button("A", {0, 0}), button("B", {50, 0})}));
  make(canvasWith({button("C", {-50, 0})}, -1, "Under"));
  GetParam().change(*this);
  // All three buttons cover this point: A spans x 170 to 370, B 220 to 420 and C, on the canvas
  // with sort order -1, 120 to 320. Taking one away therefore shows which is next in line.
  tap({270, 480});
  const std::string expected = GetParam().expected;
  // An empty name has to become an empty list; a list holding one empty string would not match a
  // tap that ran nothing.
  EXPECT_EQ(clicked, expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{expected});
}

INSTANTIATE_TEST_SUITE_P(
    Ui, HitOrder,
    ::testing::Values(
        Overlap{"LaterSiblingOnTop", [](PointerTest&) {}, "B"},
        Overlap{"InactiveIgnored", [](PointerTest& t) { t.object("B").setActive(false); }, "A"},
        Overlap{"NotARaycastTarget", [](PointerTest& t) { t.get<Image>("B").raycastTarget = false; }, "A"},
        Overlap{"DisabledGraphicIgnored", [](PointerTest& t) { t.get<Image>("B").setEnabled(false); }, "A"},
        Overlap{"HiddenCanvasIgnored", [](PointerTest& t) { t.object("Canvas").setActive(false); }, "C"},
        Overlap{"HigherSortOrderOnTop", [](PointerTest& t) { t.get<Canvas>("Under").sortOrder = 5; }, "C"},
        Overlap{"NonInteractableStillTakesTheTap", [](PointerTest& t) { t.get<Button>("B").interactable = false; },
                ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointerTest, ChildOverParentAndLabelsLetTouchesThrough) {
  // Covers the button exactly and is drawn over it, yet takes no touch because it leaves
  // raycastTarget at its default.
  const json label = box("Label", {0, 0}, {200, 100}, {{"Text", {{"text", "OK"}}}});
  make(canvasWith(
      {box("Back", {0, 0}, {540, 960}, {{"Panel", json::object()}}, {button("Ok", {0, 0}, json::object(), {label})})}));
  EXPECT_EQ(ui.hitTest({270, 480}), &object("Ok"));
  EXPECT_EQ(ui.hitTest({20, 20}), &object("Back"));
  EXPECT_EQ(ui.hitTest({-5, 20}), nullptr);
  tap({270, 480});
  EXPECT_EQ(clicked, std::vector<std::string>{"Ok"});
}

TEST_F(PointerTest, ClickRunsTheDataBoundMethodsOnce) {
  // The first handler names no component, so the method is looked for without a given type; the
  // second names a base type of the Target on Manager.
  json handlers = {{{"target", "Manager"}, {"method", "SonrakiBolum"}},
                   {{"target", "Manager"}, {"component", "TargetBase"}, {"method", "Shared"}}};
  make(canvasWith({box("Ok", {0, 0}, {200, 100}, {{"Image", json::object()}, {"Button", {{"onClick", handlers}}}})}));
  tap({270, 480});
  EXPECT_EQ(target().next, 1);
  EXPECT_EQ(target().shared, 1) << "a method of the base type binds too";
  EXPECT_EQ(clicked, std::vector<std::string>{"Manager"});
  EXPECT_TRUE(get<Button>("Ok").boundTo("Shared"));
}

TEST_F(PointerTest, ClickNeedsTheReleaseOverThePressedButton) {
  make(canvasWith({button("A", {0, 200}), button("B", {0, -200})}));
  input.fingerDown(0, {270, 280});
  frame();
  // A is centred at pixel y 480 - 200 = 280 and B at 680, so the finger goes down on one button
  // and up on the other, and neither may click. The tap that follows shows that B does respond at
  // that point.
  input.fingerMove(0, {270, 680});
  frame();
  input.fingerUp(0);
  frame();
  EXPECT_TRUE(clicked.empty());
  tap({270, 680});
  EXPECT_EQ(clicked, std::vector<std::string>{"B"});
}

struct BadBinding {
  const char* name;
  json handler;
  const char* message;
};

void PrintTo(const BadBinding& c, std::ostream* os) { *os << c.name; }

class BindingErrors : public PointerTest, public ::testing::WithParamInterface<BadBinding> {};

TEST_P(BindingErrors, NameTheFault) {
  std::vector<GameObject*> objects{&object("Manager")};
  NameContext context(world, objects);
  ClickBinding binding;
  try {
    readField(GetParam().handler, binding, context);
    FAIL() << "accepted";
  } catch (const FieldError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

// NoType and TypeNotOnObject are different failures: Nothing is not a known component type, while
// Button is known but Manager does not have one.
INSTANTIATE_TEST_SUITE_P(
    Ui, BindingErrors,
    ::testing::Values(
        BadBinding{"NoObject", {{"target", "Nobody"}, {"method", "SonrakiBolum"}}, "no object named 'Nobody'"},
        BadBinding{"NoType",
                   {{"target", "Manager"}, {"component", "Nothing"}, {"method", "SonrakiBolum"}},
                   "no component type 'Nothing'"},
        BadBinding{"TypeNotOnObject",
                   {{"target", "Manager"}, {"component", "Button"}, {"method", "Click"}},
                   "'Manager' has no Button"},
        BadBinding{"NoMethod",
                   {{"target", "Manager"}, {"component", "Target"}, {"method", "Missing"}},
                   "Target has no method 'Missing'"},
        BadBinding{"NoMethodAnywhere", {{"target", "Manager"}, {"method", "Missing"}}, "has no method 'Missing'"},
        BadBinding{"NoMethodName", {{"target", "Manager"}}, "needs a text 'method'"},
        BadBinding{"UnknownKey", {{"target", "Manager"}, {"method", "Shared"}, {"args", 1}}, "has no 'args'"},
        BadBinding{"NotAnObject", "Manager.Shared", "expected a click handler"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointerTest, PressFindsTheTopmostLiveButtonOfAnOperation) {
  make(canvasWith({button("A", {0, 0}), button("B", {0, 0}),
                   button("Hidden", {0, 0}, {{"Button", clickTo("Shared", "Manager")}})}));
  object("Hidden").setActive(false);

  EXPECT_TRUE(ui.press("SonrakiBolum"));
  EXPECT_EQ(clicked, std::vector<std::string>{"B"});
  // press() passes over a button that is not interactable and goes on to A, unlike a tap, which
  // such a button swallows.
  get<Button>("B").interactable = false;
  EXPECT_TRUE(ui.press("SonrakiBolum"));
  EXPECT_EQ(clicked, (std::vector<std::string>{"B", "A"}));
  EXPECT_FALSE(ui.press("Shared")) << "the only button of it is hidden";
  EXPECT_FALSE(ui.press("Missing"));
  object("Hidden").setActive(true);
  EXPECT_TRUE(ui.press("Shared"));
  // One run in all: the press refused while the button was hidden did not reach the method.
  EXPECT_EQ(target().shared, 1);
}

TEST_F(PointerTest, CodeBindsByNameAndListens) {
  make(canvasWith({box("Ok", {0, 0}, {200, 100}, {{"Image", json::object()}, {"Button", json::object()}})}));
  Button& ok = get<Button>("Ok");
  int heard = 0;
  EXPECT_TRUE(ok.bind(target(), "Shared"));
  // A failed bind returns false and leaves the earlier binding in place, as the press below shows.
  EXPECT_FALSE(ok.bind(target(), "Missing"));
  ok.addListener([&] { ++heard; });
  EXPECT_TRUE(ui.press("Shared")) << "a method bound by code names an operation too";
  EXPECT_EQ(target().shared, 1);
  EXPECT_EQ(heard, 1);
}

TEST_F(PointerTest, HandlerMayRemoveItsOwnButtonAtOnce) {
  make(canvasWith({box("Doomed", {0, 0}, {200, 100},
                       {{"Image", json::object()}, {"Button", clickTo("RemoveDoomed", "Manager")}})}));
  int heard = 0;
  get<Button>("Doomed").addListener([&] { ++heard; });
  // The bound method removes the button in the middle of its own click, so the click has to stop
  // there: the listener added above does not run and the object can no longer be found.
  tap({270, 480});
  EXPECT_EQ(heard, 0) << "nothing of a removed button runs";
  EXPECT_EQ(world.find("Doomed"), nullptr);
  frame();
  EXPECT_FALSE(ui.press("RemoveDoomed"));
}

// A drag handler with a button inside it, as a pager holds its item buttons.
class DragTest : public PointerTest {
 protected:
  DragTest() {
    // Pager covers x 0 to 540 and y 280 to 680, Item x 170 to 370 and y 430 to 530. So 50,300
    // touches the pager alone, 270,480 the button inside it and 270,900 neither.
    make(canvasWith({box("Pager", {0, 0}, {540, 400}, {{"Panel", json::object()}, {"Recorder", json::object()}},
                         {button("Item", {0, 0})})}));
  }
  std::vector<std::string>& events() { return get<Recorder>("Pager").events; }
};

TEST_F(DragTest, EventsCarryThePressAndThePresentPosition) {
  input.fingerDown(0, {50, 300});
  frame();
  input.fingerMove(0, {55, 300});  // inside the threshold: no drag yet
  frame();
  // Now 40 pixels from the press in x, past the threshold: begin and the first drag come in the
  // same frame, both with the finger's present position.
  input.fingerMove(0, {90, 310});
  frame();
  input.fingerMove(0, {140, 320});
  frame();
  // The move and the release fall in one frame, so the last drag must be delivered before up, and
  // up before end.
  input.fingerMove(0, {150, 330});
  input.fingerUp(0);
  frame();
  EXPECT_EQ(events(), (std::vector<std::string>{"down 50,300 50,300", "begin 50,300 90,310", "drag 50,300 90,310",
                                                "drag 50,300 140,320", "drag 50,300 150,330", "up 50,300 150,330",
                                                "end 50,300 150,330"}));
}

TEST_F(DragTest, DraggingFromAButtonGoesToTheHandlerAboveAndCancelsTheClick) {
  input.fingerDown(0, {270, 480});
  frame();
  EXPECT_TRUE(get<Button>("Item").isPressed());
  input.fingerMove(0, {200, 480});
  frame();
  EXPECT_FALSE(get<Button>("Item").isPressed()) << "the press ended when the drag took over";
  input.fingerUp(0);
  frame();
  EXPECT_TRUE(clicked.empty());
  // There is no down or up in the list: the button under the finger takes the press, and the pager
  // gets only the drag.
  EXPECT_EQ(events(),
            (std::vector<std::string>{"begin 270,480 200,480", "drag 270,480 200,480", "end 270,480 200,480"}));
}

TEST_F(DragTest, AQuickSwipeWithinOneFrameStillDrags) {
  input.fingerDown(0, {50, 300});
  frame();
  input.fingerMove(0, {250, 300});
  input.fingerUp(0);
  frame();
  EXPECT_EQ(events(), (std::vector<std::string>{"down 50,300 50,300", "begin 50,300 250,300", "drag 50,300 250,300",
                                                "up 50,300 250,300", "end 50,300 250,300"}));
}

TEST_F(DragTest, CancelEndsTheDragWithoutAClick) {
  input.fingerDown(0, {270, 480});
  frame();
  // The finger has not moved, so this cancels a plain press: the button is let go without the
  // click that a release there would give.
  input.fingerCancel(0);
  frame();
  EXPECT_TRUE(clicked.empty());
  EXPECT_FALSE(get<Button>("Item").isPressed());
}

TEST_F(DragTest, TellsWhetherAFingerIsOverTheInterface) {
  input.fingerDown(0, {270, 480});
  input.fingerDown(1, {270, 900});
  frame();
  EXPECT_TRUE(ui.isOverInterface(0));
  EXPECT_FALSE(ui.isOverInterface(1));
  input.fingerUp(0);
  frame();
  EXPECT_TRUE(ui.isOverInterface(0)) << "still known on the frame the finger ends";
  EXPECT_FALSE(ui.isOverInterface(7));
}

TEST_F(PointerTest, MaskedContentTakesTouchesOnlyInsideTheMask) {
  // The view spans x 170 to 370 and Far 320 to 520, so only 320 to 370 can be touched. At 400 the
  // button is cut off, and the view has no graphic of its own to take the touch.
  make(canvasWith({box("View", {0, 0}, {200, 200}, {{"RectMask", json::object()}}, {button("Far", {150, 0})})}));
  EXPECT_EQ(ui.hitTest({320, 480}), &object("Far")) << "inside the view";
  EXPECT_EQ(ui.hitTest({400, 480}), nullptr) << "outside the view";
}

}  // namespace
}  // namespace engine::ui
