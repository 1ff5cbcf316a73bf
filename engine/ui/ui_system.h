#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/geometry.h"
#include "engine/ui/image.h"

namespace engine::ui {

class Button;
class Canvas;
class UiRect;

// Measures UTF-8 text at a size in pixels, in the regular or the bold face: width of the widest
// line, height of all lines.
using TextMeasurer = std::function<glm::vec2(std::string_view text, float size, bool bold)>;
// Looks a picture up by name, once per name an image shows.
using PictureResolver = std::function<PictureInfo(std::string_view name)>;

// Told at the end of each frame what changed on named interface objects: an object shown or
// hidden (active in the hierarchy and, when it has one, its graphic enabled), and a text whose
// string changed. Every object reports its state the first time it is seen.
struct UiObserver {
  std::function<void(const GameObject& object, bool visible)> visibility;
  std::function<void(const GameObject& object, std::string_view text)> text;
};

// The interface of the world: lays out every canvas, hit tests touches against raycast targets
// (topmost first: later canvases over earlier ones, children over parents, later siblings over
// earlier), sends pointer events, clicks buttons by operation and lists the frame's drawing.
// It provides itself to the world as a service and a system for its lifetime; create it before the
// interface objects and keep the world alive longer. The host drives it each frame:
//   input.beginFrame(); ui.setScreenSize(...); ui.handleInput(input); world.frame(dt); ui.draw(list);
class UiSystem : public System {
 public:
  explicit UiSystem(World& world);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // The screen in pixels.
  void setScreenSize(glm::vec2 pixels) { screen_ = pixels; }
  glm::vec2 screenSize() const { return screen_; }

  void setTextMeasurer(TextMeasurer measurer) { measurer_ = std::move(measurer); }
  // Without a measurer, a rough guess: half the size per character, 1.2 times the size per line.
  glm::vec2 measureText(std::string_view text, float size, bool bold) const;
  void setPictureResolver(PictureResolver resolver);
  PictureInfo resolvePicture(std::string_view name) const;
  std::uint64_t resolverGeneration() const { return resolverGeneration_; }

  UiObserver observer;
  float dragThreshold = 10.0f;  // pixels a finger moves before a press becomes a drag

  // Sends this frame's touches to the interface. Call after Input::beginFrame, before the frame.
  void handleInput(const Input& input);
  // Clicks the topmost active, interactable button bound to `operation`; false when there is none.
  bool press(std::string_view operation);
  Button* findButton(std::string_view operation);
  // Whether this finger's latest press began over a raycast target (still true on its last frame).
  bool isOverInterface(int fingerId) const;
  // The topmost raycast target's object at a screen point, or null.
  GameObject* hitTest(glm::vec2 screenPoint);

  // Places every rect of every active canvas for the current screen. When nothing that layout
  // reads has changed since the latest one, the rects keep what it gave them.
  void layout();
  // Lays out and lists this frame's drawing into `out`, emptied first.
  void draw(DrawList& out);
  // Tells the observer what changed; runs at the end of every frame.
  void reportChanges();
  // A shown text was set to something new.
  void textChanged() { ++textChanges_; }
  void endOfFrame() override { reportChanges(); }
  // The memory of a removed object may come back as another: nothing seen before is trusted.
  void objectRemoved(GameObject& object) override;

  // Called by the interface's components as they join.
  void addCanvas(Canvas& canvas);
  void track(UiRect& rect);
  void addButton(Button& button);

 private:
  struct Frame;
  struct Node {
    UiRect* rect = nullptr;
    Rect clip;
    bool clipped = false;
    float scale = 1.0f;  // of its canvas
  };
  struct CanvasEntry {
    Ref<Canvas> canvas;
    std::uint64_t order = 0;
  };
  struct Pointer {
    int finger = 0;
    bool down = false;
    bool overInterface = false;
    bool dragging = false;
    bool eligibleForClick = false;
    glm::vec2 pressPosition{0.0f};
    glm::vec2 last{0.0f};
    float scale = 1.0f;
    Ref<Component> press;
    Ref<Component> drag;
  };
  struct Hit {
    int finger = 0;
    Ref<GameObject> object;
    float scale = 1.0f;
  };
  // What layout reads of a rect besides its transform, compared bit for bit.
  struct RectInputs {
    glm::vec2 anchorMin{0.0f};
    glm::vec2 anchorMax{0.0f};
    glm::vec2 pivot{0.0f};
    glm::vec2 size{0.0f};
    float punch = 1.0f;  // the control's pressed scale
    std::uint32_t masked = 0;
  };
  // An object the latest layout walked, in the order it walked them; the change count covers its
  // transform, parent and components.
  struct Seen {
    GameObject* object = nullptr;
    UiRect* rect = nullptr;
    std::uint32_t changes = 0;
    RectInputs inputs;
  };
  struct SeenCanvas {
    Canvas* canvas = nullptr;
    int sortOrder = 0;
    glm::vec2 referenceResolution{0.0f};
    float match = 0.0f;
    bool laid = false;
  };
  struct ShownText {
    size_t index = 0;  // into rects_
    UiRect* rect = nullptr;
    const std::string* shown = nullptr;
  };

  void layoutObject(GameObject& object, const Frame& parent, const Node& inherited, bool canvasRoot);
  static RectInputs inputsOf(const UiRect& rect);
  static bool laidOut(const Canvas& canvas);
  // Whether a layout now would read what the latest one read.
  bool unchanged();
  bool sameTree(GameObject& object, size_t& at);
  const Node* hitNode(glm::vec2 screenPoint) const;
  Pointer& pointerFor(int finger);
  void pressed(Pointer& p, const Touch& touch, const Hit* hit);
  void moved(Pointer& p, const Touch& touch);
  void released(Pointer& p, const Touch& touch, const Hit* hit, bool cancelled);
  // Whether nothing that decides what shows has changed since the last whole pass of reports.
  bool settled() const;
  // Reports what changed on one tracked rect: shown or hidden, then its text.
  void report(size_t index);
  void reportText(UiRect& rect);

  World& world_;
  glm::vec2 screen_{540.0f, 960.0f};
  TextMeasurer measurer_;
  PictureResolver resolver_;
  std::uint64_t resolverGeneration_ = 1;
  std::uint64_t pass_ = 0;
  std::uint64_t canvasOrder_ = 0;
  std::vector<CanvasEntry> canvases_;
  std::vector<Ref<UiRect>> rects_;
  // Between whole passes only texts can change: the rects that show one, and the world's counts
  // of changes as the last whole pass began.
  std::vector<ShownText> textRects_;
  std::uint64_t textChanges_ = 0, textChangesSeen_ = 0;
  bool settled_ = false;
  std::uint64_t hooksSeen_ = 0;
  std::uint64_t activitySeen_ = 0;
  std::vector<Ref<Button>> buttons_;
  std::vector<Node> nodes_;
  std::vector<Seen> seen_;
  std::vector<SeenCanvas> seenCanvases_;
  glm::vec2 seenScreen_{0.0f};
  bool seenValid_ = false;
  std::vector<Pointer> pointers_;
  std::vector<Hit> hits_;
};

}  // namespace engine::ui
