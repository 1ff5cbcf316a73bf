/*
 * Compares two copies of one scene: one has been drawn and probed over several frames before a
 * change, the other gets the change straight after it is built. Each result is written out as
 * text, made of draw commands, a grid of hit tests and object positions, and the two texts must be
 * equal. The expected side comes from the same engine, so what is tested is agreement between a
 * kept and a new layout rather than particular numbers.
 */
#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/rect_mask.h"
#include "tests/engine/ui/ui_fixture.h"

// A layout finds out whether anything it reads has changed since the latest one and keeps the
// rects when nothing has. Each case changes one thing between two laid-out frames, and the
// interface must come out as if it were laid out for the first time after the change.
namespace engine::ui {
namespace {

using nlohmann::json;

// Two canvases: a panel with a label, a hidden badge and a group without a rect, a button that
// shrinks when pressed, a slider and a masked scroll view; over them, a second canvas.
json scene() {
  const json fill = {
      {"name", "Fill"},
      {"components", {{"Image", json::object()}, {"UiRect", {{"anchorMin", {0, 0}}, {"size", {0, 0}}}}}}};
  json hidden = box("Badge", {60, 60}, {40, 40}, {{"Image", json::object()}});
  hidden["active"] = false;
  const json group = {{"name", "Group"},
                      {"children", {box("Deep", {-50, -50}, {30, 30}, {{"Image", json::object()}})}}};
  // Content is twice as wide as the view and centred 150 to its right, so at the start P0 fills
  // the 300 wide view and P1 lies outside the mask until the view is scrolled.
  const json pages = {box("P0", {-150, 0}, {300, 200}, {{"Image", json::object()}}),
                      box("P1", {150, 0}, {300, 200}, {{"Image", json::object()}})};
  // Label is made a raycast target so that hiding or removing it can alter the hit grid as well as
  // the drawing.
  json main = canvasWith(
      {box("Panel", {0, 250}, {300, 200}, {{"Image", json::object()}},
           {box("Label", {0, 0}, {200, 50}, {{"Text", {{"text", "1250"}, {"raycastTarget", true}}}}), hidden, group}),
       box("Ok", {0, -300}, {200, 100}, {{"Image", json::object()}, {"Button", {{"transition", "Scale"}}}},
           {box("Inside", {0, 0}, {100, 50}, {{"Image", json::object()}})}),
       box("Slider", {0, -150}, {400, 40}, {{"Slider", {{"fillRect", "Fill"}, {"value", 0.25}}}}, {fill}),
       box("Scroll", {0, 0}, {300, 200},
           {{"Image", json::object()}, {"RectMask", json::object()}, {"ScrollView", {{"content", "Content"}}}},
           {box("Content", {150, 0}, {600, 200}, json::object(), pages)})});
  return json::array({main, canvasWith({box("Top", {200, 400}, {80, 80}, {{"Image", json::object()}})}, 1, "Over")});
}

class Side : public UiTest {
 public:
  // TestBody() is pure virtual in GoogleTest; the empty one lets a test create Sides as ordinary
  // objects, each with a world and interface of its own. GoogleTest does not call SetUp() on
  // objects made this way.
  void TestBody() override {}
  void buildScene() {
    for (const json& canvas : scene()) build(canvas);
  }
  // What the interface shows and does: its drawing, what takes a touch across the screen, and
  // where its objects stand.
  std::string outcome() {
    DrawList list;
    ui.draw(list);
    std::ostringstream out;
    for (const DrawCommand& c : list.commands()) {
      if (const auto* i = std::get_if<DrawImage>(&c)) {
        out << "image " << i->rect.x << "," << i->rect.y << " " << i->rect.width << "x" << i->rect.height << "\n";
      } else if (const auto* t = std::get_if<DrawText>(&c)) {
        out << "text " << list.textOf(t->text) << " at " << t->position.x << "," << t->position.y << " size " << t->size
            << "\n";
      } else if (const auto* k = std::get_if<DrawClip>(&c)) {
        out << "clip " << k->enabled << " " << k->rect.x << "," << k->rect.y << " " << k->rect.width << "x"
            << k->rect.height << "\n";
      }
    }
    // 18 columns by 32 rows, 30 pixels apart from 5,5. The grid stays within 540x960 even when a
    // case enlarges the screen, so it then probes only the top-left part.
    for (float y = 5; y < 960; y += 30) {
      for (float x = 5; x < 540; x += 30) {
        const GameObject* hit = ui.hitTest({x, y});
        out << (hit ? hit->name() : std::string("-")) << (x + 30 < 540 ? " " : "\n");
      }
    }
    // Where layout put the objects, and where a laid-out canvas puts them on the screen, by name.
    std::vector<std::string> places;
    for (const auto& o : world.objects()) {
      // A destroyed object can still be listed until a frame has passed. The steady side has had
      // that frame and the fresh side has not, so without this line ChildRemoved could differ.
      if (o->destroyed()) continue;
      // Each live object must sit under a canvas, since the result is dereferenced below without a
      // check; a new case must not leave an object detached.
      const Canvas* canvas = o->getComponentInParent<Canvas>();
      std::ostringstream place;
      place << o->name();
      if (o.get() != &canvas->gameObject()) place << " at " << o->localPosition().x << "," << o->localPosition().y;
      if (o->activeInHierarchy() && canvas->isActiveAndEnabled())
        place << " on the screen at " << o->position().x << "," << o->position().y;
      places.push_back(place.str());
    }
    // Sorted so that the order in which the world lists its objects does not count.
    std::sort(places.begin(), places.end());
    for (const std::string& p : places) out << p << "\n";
    return out.str();
  }
};

struct Change {
  const char* name;
  // Runs once on each side, so it has to find its objects through the argument and keep no state
  // between calls.
  std::function<void(Side&)> apply;
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class Relayout : public ::testing::TestWithParam<Change> {};

TEST_P(Relayout, ShowsTheChangeAsAFreshLayoutWould) {
  Side steady, fresh;
  steady.buildScene();
  fresh.buildScene();
  // Frames without a change bring layout to the state where it keeps its rects. outcome() is
  // called as well, so that drawing and hit tests have also run before the change.
  for (int i = 0; i < 3; ++i) {
    steady.frame();
    steady.outcome();
  }
  GetParam().apply(steady);
  steady.frame();
  GetParam().apply(fresh);
  // The fresh side gets no frame after the change, so its layout has to come about on demand
  // within outcome().
  EXPECT_EQ(steady.outcome(), fresh.outcome());
}

UiRect& rectOf(Side& s, std::string_view name) { return s.get<UiRect>(name); }

INSTANTIATE_TEST_SUITE_P(
    Ui, Relayout,
    ::testing::Values(Change{"Nothing", [](Side&) {}},
                      Change{"TransformMoved",
                             [](Side& s) {
                               // On the fresh side the object is moved before the test has run a
                               // frame, so the first layout must keep the move.
                               s.object("Panel").setLocalPosition(s.object("Panel").localPosition() +
                                                                  glm::vec3(30, 0, 0));
                             }},
                      Change{"ParentScaled",
                             [](Side& s) {
                               s.object("Panel").setLocalScale({1.5f, 0.5f, 1});
                             }},
                      Change{"AnchorsStretched",
                             [](Side& s) {
                               // These are plain fields with no setter to report the write, so
                               // layout has to notice the new values by itself. Stretched over
                               // Panel, Label becomes 300 + 200 by 200 + 50 units.
                               rectOf(s, "Label").anchorMin = {0, 0};
                               rectOf(s, "Label").anchorMax = {1, 1};
                             }},
                      Change{"PivotMoved",
                             [](Side& s) {
                               // The anchored position stays and now places the top-left corner,
                               // so the left edge goes from pixel 120 to 270 and the top from 130
                               // to 230.
                               rectOf(s, "Panel").pivot = {0, 1};
                             }},
                      Change{"Resized",
                             [](Side& s) {
                               rectOf(s, "Ok").size = {260, 90};
                             }},
                      Change{"AnchoredPositionSet",
                             [](Side& s) {
                               rectOf(s, "Deep").setAnchoredPosition({10, 90});
                             }},
                      Change{"ButtonPressed", [](Side& s) { s.get<Button>("Ok").onPointerDown({}); }},
                      Change{"PressedButtonTurnedNonInteractable",
                             [](Side& s) {
                               s.get<Button>("Ok").onPointerDown({});
                               // The frame in between lays the button out as pressed, so the next
                               // line is a change of its own, on the fresh side too.
                               s.frame();
                               s.get<Button>("Ok").interactable = false;
                             }},
                      Change{"SliderValueSet", [](Side& s) { s.get<Slider>("Slider").value = 0.8f; }},
                      Change{"MaskTurnedOff", [](Side& s) { s.get<RectMask>("Scroll").setEnabled(false); }},
                      Change{"Scrolled",
                             [](Side& s) {
                               s.get<ScrollView>("Scroll").setScrollOffset({120, 0});
                             }},
                      Change{"ChildShown", [](Side& s) { s.object("Badge").setActive(true); }},
                      Change{"ChildHidden", [](Side& s) { s.object("Label").setActive(false); }},
                      Change{"Reparented", [](Side& s) { s.object("Deep").setParent(&s.object("Ok")); }},
                      Change{"SiblingsReordered",
                             [](Side& s) {
                               GameObject& canvas = s.object("Canvas");
                               // Detaching Panel and attaching it again puts it after its former
                               // siblings, so it is drawn over them.
                               s.object("Panel").setParent(nullptr);
                               s.object("Panel").setParent(&canvas);
                             }},
                      Change{"ChildAdded",
                             [](Side& s) {
                               s.build(box("New", {0, 50}, {120, 60}, {{"Image", json::object()}}), &s.object("Panel"));
                             }},
                      Change{"ChildRemoved", [](Side& s) { s.world.destroy(s.object("Label")); }},
                      Change{"ChildRemovedAtOnce", [](Side& s) { s.world.destroyImmediate(s.object("Deep")); }},
                      Change{"RectRemoved", [](Side& s) { s.world.destroy(rectOf(s, "Top")); }},
                      Change{"ScreenResized",
                             [](Side& s) {
                               s.ui.setScreenSize({1080, 1440});
                             }},
                      Change{"CanvasesReordered", [](Side& s) { s.get<Canvas>("Over").sortOrder = -1; }},
                      Change{"CanvasMatchesHeight",
                             [](Side& s) {
                               // On the 540x960 screen the scale becomes 960 / 800 = 1.2 and the
                               // canvas 450x800 units.
                               s.get<Canvas>("Canvas").referenceResolution = {600, 800};
                               s.get<Canvas>("Canvas").matchWidthOrHeight = 1.0f;
                             }},
                      Change{"CanvasTurnedOff", [](Side& s) { s.get<Canvas>("Over").setEnabled(false); }},
                      Change{"CanvasMovedAway",
                             [](Side& s) {
                               // outcome() leaves out a canvas's own local position, so this can
                               // show only through drawing, touches and positions on the screen.
                               s.object("Over").setLocalPosition({0, 0, 0});
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::ui
