/*
 * Lays out the canvases, draws them, routes touches to handlers and reports shown or hidden
 * objects and texts to an observer. layout() walks the canvas trees into a flat list of nodes in
 * drawing order; draw() reads it forwards and hit testing backwards, each after layout() has
 * brought it up to date. handleInput() keeps a Pointer per finger, whose handlers are chosen at
 * the press and used until the release. reportChanges() works from the tracked rects instead of
 * the nodes. Layout and reporting both remember what they last saw, so a quiet frame costs only
 * comparisons.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_rect.h"

namespace engine::ui {

// An object's rect during layout: in its own units relative to its pivot, where that pivot lies on
// the screen (pixels, y up from the bottom edge) and how many pixels one unit takes.
struct UiSystem::Frame {
  LocalRect rect;
  glm::vec2 origin{0.0f};
  glm::vec2 scale{1.0f};
};

namespace {

enum class Role { Press, Drag };

constexpr size_t kTypicalNodes = 256;
constexpr size_t kTypicalFingers = 10;

// Bit for bit: a -0 differs from a 0 (and is written over one), and the same bits lay out the same.
template <class T>
bool sameBits(const T& a, const T& b) {
  // Padding bytes would be compared too, so a type used here must have none for equal values to
  // match.
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The nearest enabled handler on or above `object` that takes this role.
Component* handlerOf(GameObject* object, Role role) {
  // Press and drag are looked up separately, so a button inside a scrolling area can take the
  // press while an ancestor takes the drag. A null object gives null.
  for (GameObject* at = object; at; at = at->parent()) {
    for (const auto& c : at->components()) {
      if (c->destroyed() || !c->isActiveAndEnabled()) continue;
      auto* h = dynamic_cast<PointerHandler*>(c.get());
      if (h && (role == Role::Press ? h->acceptsPress() : h->acceptsDrag())) return c.get();
    }
  }
  return nullptr;
}

void send(const Ref<Component>& target, void (PointerHandler::*event)(const PointerEvent&), const PointerEvent& e) {
  Component* c = target.get();
  // Checked at each event, because an earlier handler may have destroyed or disabled the target;
  // the event is then dropped.
  if (!c || c->destroyed() || !c->isActiveAndEnabled()) return;
  if (auto* h = dynamic_cast<PointerHandler*>(c)) (h->*event)(e);
}

}  // namespace

UiSystem::UiSystem(World& world) : world_(world) {
  nodes_.reserve(kTypicalNodes);
  pointers_.reserve(kTypicalFingers);
  hits_.reserve(kTypicalFingers);
  world_.provide<UiSystem>(this);
  world_.addSystem(*this);
}

UiSystem::~UiSystem() {
  // Withdraws the service only if it is still this one, so a system provided later stays in place.
  if (world_.service<UiSystem>() == this) world_.provide<UiSystem>(nullptr);
  world_.removeSystem(*this);
}

glm::vec2 UiSystem::measureText(std::string_view text, float size, bool bold) const {
  // Without a measurer the size is an estimate: half the size per character and 1.2 times the size
  // per line. "ab" over "cde" at size 20 gives 30 by 48.
  if (measurer_) return measurer_(text, size, bold);
  int lines = 1, column = 0, widest = 0;
  for (unsigned char ch : text) {
    if (ch == '\n') {
      ++lines;
      column = 0;
    } else if ((ch & 0xC0) != 0x80) {  // count characters, not UTF-8 continuation bytes
      widest = std::max(widest, ++column);
    }
  }
  return {static_cast<float>(widest) * size * 0.5f, static_cast<float>(lines) * size * 1.2f};
}

void UiSystem::setPictureResolver(PictureResolver resolver) {
  resolver_ = std::move(resolver);
  ++resolverGeneration_;
}

PictureInfo UiSystem::resolvePicture(std::string_view name) const {
  return resolver_ && !name.empty() ? resolver_(name) : PictureInfo{};
}

void UiSystem::addCanvas(Canvas& canvas) {
  for (const CanvasEntry& e : canvases_) {
    if (e.canvas == &canvas) return;
  }
  // The running number breaks ties in layout(): of canvases with equal sortOrder, the one added
  // first is drawn first, and so lies behind.
  canvases_.push_back({Ref<Canvas>(&canvas), canvasOrder_++});
  seenValid_ = false;
}

void UiSystem::track(UiRect& rect) {
  if (rect.tracked_) return;
  rect.tracked_ = true;
  rects_.emplace_back(&rect);
  settled_ = false;
  seenValid_ = false;
}

void UiSystem::objectRemoved(GameObject&) {
  settled_ = false;
  seenValid_ = false;
}

void UiSystem::addButton(Button& button) { buttons_.emplace_back(&button); }

bool UiSystem::laidOut(const Canvas& canvas) {
  const GameObject& object = canvas.gameObject();
  if (!canvas.isActiveAndEnabled() || !object.activeInHierarchy()) return false;
  return !(object.parent() && object.parent()->getComponentInParent<Canvas>());  // laid out with its parent's
}

// Gathers the settings of a rect that layout depends on. They include plain public fields that can
// be written without any call, so sameTree() finds changes by comparing them with the copy from
// the last pass.
UiSystem::RectInputs UiSystem::inputsOf(const UiRect& rect) {
  const Selectable* s = rect.selectable();
  const RectMask* m = rect.mask();
  return {rect.anchorMin,
          rect.anchorMax,
          rect.pivot,
          rect.size,
          s ? s->visualScale() : 1.0f,
          m && m->isActiveAndEnabled() ? 1u : 0u};
}

void UiSystem::layout() {
  if (unchanged()) return;
  // Rects reached in this pass are stamped with the new number; the others keep an older one, by
  // which findButton() knows to pass them over.
  ++pass_;
  nodes_.clear();
  seen_.clear();
  seenCanvases_.clear();
  // Dead canvases must go before the sort, whose comparison dereferences them.
  std::erase_if(canvases_, [](const CanvasEntry& e) { return !e.canvas || e.canvas->destroyed(); });
  std::erase_if(buttons_, [](const Ref<Button>& b) { return !b || b->destroyed(); });
  std::sort(canvases_.begin(), canvases_.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
    if (a.canvas->sortOrder != b.canvas->sortOrder) return a.canvas->sortOrder < b.canvas->sortOrder;
    return a.order < b.order;
  });
  for (const CanvasEntry& entry : canvases_) {
    Canvas& canvas = *entry.canvas;
    GameObject& object = canvas.gameObject();
    const bool laid = laidOut(canvas);
    // Canvases that are not laid out are recorded too, so that unchanged() notices when one
    // becomes active.
    seenCanvases_.push_back({&canvas, canvas.sortOrder, canvas.referenceResolution, canvas.matchWidthOrHeight, laid});
    if (!laid) continue;
    const float s = canvas.scaleFactor();
    // The size in canvas units: a screen 1920 pixels wide at scale 2 is 960 units wide.
    const glm::vec2 size = screen_ / s;
    // The canvas's transform maps its units to screen pixels, so world positions of interface
    // objects are pixels from the bottom-left corner. Set only when they differ, so that the
    // interface's objects stay unmoved for those that watch them.
    if (const glm::vec3 at(screen_ * 0.5f, object.position().z); !sameBits(object.position(), at))
      object.setPosition(at);
    if (const glm::vec3 scale(s, s, 1.0f); !sameBits(object.localScale(), scale)) object.setLocalScale(scale);
    const Frame root{{-size * 0.5f, size}, screen_ * 0.5f, glm::vec2(s)};
    Node inherited;
    inherited.scale = s;
    layoutObject(object, root, inherited, true);
  }
  // Counted once the whole pass has placed what it places.
  for (Seen& seen : seen_) seen.changes = seen.object->changeCount();
  seenScreen_ = screen_;
  seenValid_ = true;
}

bool UiSystem::unchanged() {
  // The canvases are still in the order of the last sort, so both lists can be compared index by
  // index. A canvas added since then has cleared `seenValid_`.
  if (!seenValid_ || !sameBits(screen_, seenScreen_) || canvases_.size() != seenCanvases_.size()) return false;
  size_t at = 0;
  for (size_t i = 0; i < canvases_.size(); ++i) {
    Canvas* canvas = canvases_[i].canvas.get();
    const SeenCanvas& seen = seenCanvases_[i];
    if (!canvas || canvas != seen.canvas || canvas->destroyed() || canvas->sortOrder != seen.sortOrder) return false;
    const bool laid = laidOut(*canvas);
    if (laid != seen.laid) return false;
    if (!laid) continue;
    if (!sameBits(canvas->referenceResolution, seen.referenceResolution) ||
        !sameBits(canvas->matchWidthOrHeight, seen.match))
      return false;
    // Its parent, if it has one, may have moved it.
    GameObject& object = canvas->gameObject();
    if (!sameBits(object.position(), glm::vec3(screen_ * 0.5f, object.position().z))) return false;
    if (!sameTree(object, at)) return false;
  }
  // Entries left over belong to objects that were laid out last time but are now hidden or gone.
  return at == seen_.size();
}

// Walks the tree as layout does, matching each object it would lay out against the next one seen.
bool UiSystem::sameTree(GameObject& object, size_t& at) {
  if (!object.activeInHierarchy() || object.destroyed())
    return true;  // skipped now; if not before, what follows differs
  if (at == seen_.size() || seen_[at].object != &object) return false;
  // `at` moves on through the whole recursion, so the objects must come in the same order as when
  // they were recorded. Reordered children fail at the first mismatch.
  const Seen& seen = seen_[at++];
  if (object.changeCount() != seen.changes) return false;
  // With the count unchanged, the object has the same components: its rect is still there.
  if (UiRect* r = seen.rect) {
    if (r->destroyed() || !sameBits(inputsOf(*r), seen.inputs)) return false;
    // As layout would: a control may move its parts before they are compared.
    if (Selectable* s = r->selectable(); s && s->isActiveAndEnabled()) s->beforeChildrenLayout();
  }
  for (GameObject* child : object.children()) {
    if (!sameTree(*child, at)) return false;
  }
  return true;
}

void UiSystem::layoutObject(GameObject& object, const Frame& parent, const Node& inherited, bool canvasRoot) {
  if (!object.activeInHierarchy() || object.destroyed()) return;
  UiRect* r = object.getComponent<UiRect>();
  Frame f = parent;
  if (r && !canvasRoot) {
    const UiRect::Placement placement = r->place(parent.rect);
    // Must come before the origin is computed, because it may move the local position read there.
    r->follow(placement.reference);
    const Selectable* s = r->selectable();
    const float punch = s ? s->visualScale() : 1.0f;
    f.rect = {-r->pivot * placement.size, placement.size};
    f.origin = parent.origin + parent.scale * glm::vec2(object.localPosition());
    // The pressed scale goes into the frame and not into the transform. Everything below the
    // control shrinks with it, about the pivot, while the object's own scale stays as set: a scale
    // of 2 pressed at 0.92 draws at 1.84.
    f.scale = parent.scale * glm::vec2(object.localScale()) * punch;
  }
  seen_.push_back({&object, r, 0, r ? inputsOf(*r) : RectInputs{}});
  Node node = inherited;
  if (r) {
    const glm::vec2 a = f.origin + f.scale * f.rect.min;
    const glm::vec2 b = f.origin + f.scale * f.rect.max();
    // Frames have y up and pixel rects y down from the top. On a screen 800 high, corners at y 100
    // and 300 give a top of 500 and a height of 200. Taking min, max and abs keeps the size
    // positive under a negative scale, which swaps the corners.
    r->pixels_ = {std::min(a.x, b.x), screen_.y - std::max(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    r->pixelScale_ = glm::abs(f.scale);
    r->layoutPass_ = pass_;
    // The index of the node about to be added. Parents come before their children, so a higher
    // number lies further in front.
    r->drawOrder_ = static_cast<int>(nodes_.size());
    node.rect = r;
    // Added before the mask below changes the clip, so a mask clips what is under it but not its
    // own graphic.
    nodes_.push_back(node);
    // Runs before the children are visited, so that anchors a slider writes to its fill and handle
    // count in this same pass.
    if (Selectable* s = r->selectable(); s && s->isActiveAndEnabled()) s->beforeChildrenLayout();
    if (const RectMask* m = r->mask(); m && m->isActiveAndEnabled()) {
      // A mask inside another can only narrow the visible region, so the two are intersected.
      node.clip = node.clipped ? intersect(node.clip, r->pixels_) : r->pixels_;
      node.clipped = true;
    }
  }
  for (GameObject* child : object.children()) layoutObject(*child, f, node, false);
}

const UiSystem::Node* UiSystem::hitNode(glm::vec2 p) const {
  // Backwards, because the last node drawn lies in front. Nodes without an active raycast target
  // are passed through, and so is a point that the node's mask hides.
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
    const Graphic* g = it->rect->graphic();
    if (!g || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
    if (!it->rect->pixels_.contains(p) || (it->clipped && !it->clip.contains(p))) continue;
    return &*it;
  }
  return nullptr;
}

GameObject* UiSystem::hitTest(glm::vec2 screenPoint) {
  layout();
  const Node* n = hitNode(screenPoint);
  return n ? &n->rect->gameObject() : nullptr;
}

void UiSystem::draw(DrawList& out) {
  layout();
  out.clear();
  DrawContext context{out, *this};
  bool clipped = false;
  Rect clip;
  for (const Node& n : nodes_) {
    Graphic* g = n.rect->graphic();
    if (!g || !g->isActiveAndEnabled()) continue;
    if (n.clipped && intersect(n.clip, n.rect->pixels_).width <= 0.0f) continue;  // scrolled out of view
    // Clip commands are written only when the region differs from that of the last graphic drawn,
    // so neighbours under one mask share a single command.
    if (n.clipped != clipped || (n.clipped && !(n.clip == clip))) {
      if (n.clipped) {
        out.clip(n.clip);
      } else {
        out.unclip();
      }
      clipped = n.clipped;
      clip = n.clip;
    }
    const Selectable* s = n.rect->selectable();
    // The tint comes from the control on the same rect; graphics on its children do not receive
    // it.
    g->draw(context, *n.rect, s ? s->tint() : glm::vec4(1.0f));
  }
  // Closes the last clip, so that it does not carry over to whatever is added to the list next.
  if (clipped) out.unclip();
}

UiSystem::Pointer& UiSystem::pointerFor(int finger) {
  for (Pointer& p : pointers_) {
    if (p.finger == finger) return p;
  }
  Pointer& p = pointers_.emplace_back();
  p.finger = finger;
  return p;
}

// Answers for the finger's latest press. Neither moving nor lifting the finger resets the flag, so
// the answer still holds in the frame of the release. A finger that has not been seen gives false.
bool UiSystem::isOverInterface(int fingerId) const {
  for (const Pointer& p : pointers_) {
    if (p.finger == fingerId) return p.overInterface;
  }
  return false;
}

void UiSystem::handleInput(const Input& input) {
  layout();
  // Every hit first: handlers may remove what later touches would have hit.
  hits_.clear();
  for (const Touch& t : input.touches()) {
    // Only presses and releases need to know what lies under the finger; moves go to the handlers
    // chosen at the press.
    if (t.phase != TouchPhase::Began && t.phase != TouchPhase::Ended) continue;
    const Node* n = hitNode(t.position);
    hits_.push_back({t.fingerId, Ref<GameObject>(n ? &n->rect->gameObject() : nullptr), n ? n->scale : 1.0f});
  }
  // A finger that went away unseen (no call on its last frame) ends as cancelled.
  for (Pointer& p : pointers_) {
    if (p.down && !input.findTouch(p.finger)) {
      released(p, Touch{p.finger, p.last, glm::vec2(0.0f), p.pressPosition, TouchPhase::Cancelled}, nullptr, true);
    }
  }
  for (const Touch& t : input.touches()) {
    const Hit* hit = nullptr;
    for (const Hit& h : hits_) {
      if (h.finger == t.fingerId) hit = &h;
    }
    Pointer& p = pointerFor(t.fingerId);
    switch (t.phase) {
      case TouchPhase::Began:
        // A finger that begins again while still down first ends its old press without a click,
        // before pressed() replaces its handlers.
        if (p.down) released(p, t, nullptr, true);
        pressed(p, t, hit);
        break;
      case TouchPhase::Moved:
        if (p.down) moved(p, t);
        break;
      case TouchPhase::Stationary: break;
      case TouchPhase::Ended:
      case TouchPhase::Cancelled:
        if (p.down) released(p, t, hit, t.phase == TouchPhase::Cancelled);
        break;
    }
  }
}

namespace {

PointerEvent eventOf(int finger, glm::vec2 pressPosition, glm::vec2 last, glm::vec2 position, float scale) {
  return {finger, pressPosition, position, position - last, scale};
}

}  // namespace

void UiSystem::pressed(Pointer& p, const Touch& touch, const Hit* hit) {
  GameObject* object = hit ? hit->object.get() : nullptr;
  // The hit was found before any handler ran this frame, so another finger's handler may have
  // destroyed the object since.
  if (object && object->destroyed()) object = nullptr;
  p.down = true;
  p.dragging = false;
  p.eligibleForClick = true;
  p.pressPosition = touch.position;
  p.last = touch.position;
  p.overInterface = object != nullptr;
  p.scale = object ? hit->scale : 1.0f;
  p.press = handlerOf(object, Role::Press);
  p.drag = handlerOf(object, Role::Drag);
  const PointerEvent e = eventOf(p.finger, p.pressPosition, p.last, touch.position, p.scale);
  const Ref<Component> press = p.press, drag = p.drag;
  send(drag, &PointerHandler::onInitializeDrag, e);
  send(press, &PointerHandler::onPointerDown, e);
}

void UiSystem::moved(Pointer& p, const Touch& touch) {
  // Built before `last` is overwritten, since the event's delta is the distance from it.
  const PointerEvent e = eventOf(p.finger, p.pressPosition, p.last, touch.position, p.scale);
  p.last = touch.position;
  const Ref<Component> press = p.press, drag = p.drag;
  // Measured from where the press began and not from the last frame, so a slow drag counts as
  // well: with a threshold of 10, steps of 4 pixels start the drag on the third, at 12.
  if (!p.dragging && drag && glm::length(touch.position - p.pressPosition) >= dragThreshold) {
    // A swipe is never a tap; when another handler takes the drag, the press ends here too.
    p.dragging = true;
    p.eligibleForClick = false;
    send(drag, &PointerHandler::onBeginDrag, e);
    // When one component holds both roles it keeps its press during the drag and gets onPointerUp
    // at the release. Otherwise clearing `p.press` makes sure that it is not sent a second time.
    if (press && !(press == drag.get())) {
      p.press = nullptr;
      send(press, &PointerHandler::onPointerUp, e);
    }
  }
  if (p.dragging) send(drag, &PointerHandler::onDrag, e);
}

void UiSystem::released(Pointer& p, const Touch& touch, const Hit* hit, bool cancelled) {
  // A last position not yet delivered goes through moved() first. That may start a drag, which
  // rules out the click, so `eligibleForClick` is read only afterwards.
  if (touch.position != p.last) moved(p, touch);
  const PointerEvent e = eventOf(p.finger, p.pressPosition, p.last, touch.position, p.scale);
  const Ref<Component> press = p.press, drag = p.drag;
  const bool dragging = p.dragging, click = !cancelled && p.eligibleForClick;
  // The pointer is cleared before the handlers run; what they need was copied above.
  p.down = false;
  p.dragging = false;
  p.press = nullptr;
  p.drag = nullptr;
  send(press, &PointerHandler::onPointerUp, e);
  if (click && press) {
    // A click needs the release to land on something whose press handler is the component pressed.
    // Going from a button's label to its icon still clicks; ending outside it does not. The lookup
    // comes after onPointerUp, which may have disabled or destroyed things.
    GameObject* over = hit ? hit->object.get() : nullptr;
    if (over && !over->destroyed() && press == handlerOf(over, Role::Press))
      send(press, &PointerHandler::onPointerClick, e);
  }
  if (dragging) send(drag, &PointerHandler::onEndDrag, e);
}

Button* UiSystem::findButton(std::string_view operation) {
  layout();
  Button* best = nullptr;
  int bestOrder = -1;
  for (const Ref<Button>& ref : buttons_) {
    Button* b = ref.get();
    if (!b || b->destroyed() || !b->isInteractable() || !b->boundTo(operation)) continue;
    const UiRect& r = b->rect();
    // Skips buttons that the latest layout did not reach, such as those in hidden panels. Of the
    // rest, the one drawn last wins, as it would under a finger.
    if (r.layoutPass_ != pass_ || r.drawOrder_ <= bestOrder) continue;
    best = b;
    bestOrder = r.drawOrder_;
  }
  return best;
}

bool UiSystem::press(std::string_view operation) {
  Button* b = findButton(operation);
  return b && b->click();
}

// True while nothing that could show or hide an object has happened since the last full pass. The
// counters are compared for equality, so any step of either one calls for a new pass.
bool UiSystem::settled() const {
  return settled_ && hooksSeen_ == world_.hookChanges() && activitySeen_ == world_.activityChanges();
}

void UiSystem::reportChanges() {
  if (!observer.visibility && !observer.text) {
    // With no observer the dead rects are still dropped, or the list would keep growing. Clearing
    // `settled_` gives an observer set later a full pass first.
    std::erase_if(rects_, [](const Ref<UiRect>& r) { return !r || r->destroyed(); });
    settled_ = false;
    return;
  }
  // Shown or hidden changes only with activity, components or rects joining: while none of them
  // moves, only the texts are compared.
  if (settled()) {
    if (textChanges_ == textChangesSeen_) return;
    textChangesSeen_ = textChanges_;
    for (size_t k = 0; k < textRects_.size(); ++k) {
      const ShownText& t = textRects_[k];
      if (t.rect->destroyed() || *t.shown == t.rect->reportedText_) continue;
      const size_t i = t.index;
      reportText(*t.rect);
      if (settled()) continue;
      // The observer changed the interface: the rest is looked at whole, as is everything next frame.
      settled_ = false;
      for (size_t j = i + 1; j < rects_.size(); ++j) report(j);
      return;
    }
    return;
  }
  // The counters are read before anything is reported, so a change made by the observer during the
  // pass leaves them behind and brings another full pass next time.
  settled_ = true;
  textChangesSeen_ = textChanges_;
  hooksSeen_ = world_.hookChanges();
  activitySeen_ = world_.activityChanges();
  std::erase_if(rects_, [](const Ref<UiRect>& r) { return !r || r->destroyed(); });
  textRects_.clear();
  // By index: an observer may make objects that join the list.
  for (size_t i = 0; i < rects_.size(); ++i) report(i);
}

void UiSystem::report(size_t index) {
  UiRect* r = rects_[index].get();
  if (!r || r->destroyed()) return;
  const GameObject& o = r->gameObject();
  // Objects without a name are not reported, neither their visibility nor their text.
  if (o.name().empty()) return;
  const Graphic* g = r->graphic();
  // Visible here means active with an enabled graphic, or with none. Being transparent, clipped or
  // off the screen does not count as hidden.
  const bool visible = o.activeInHierarchy() && (!g || g->enabled());
  // The first look at a rect is reported whatever the result, so the observer also learns of
  // objects that start hidden.
  if (!r->reported_ || visible != r->reportedVisible_) {
    r->reported_ = true;
    r->reportedVisible_ = visible;
    if (observer.visibility) observer.visibility(o, visible);
  }
  if (const std::string* shown = g ? g->shownText() : nullptr) {
    // Hidden texts are listed too, so the quick comparison in reportChanges() covers them while
    // the interface is settled.
    textRects_.push_back({index, r, shown});
    reportText(*r);
  }
}

void UiSystem::reportText(UiRect& r) {
  const Graphic* g = r.graphic();
  const std::string* shown = g ? g->shownText() : nullptr;
  // `textReported_` lets an empty text be reported once, although it equals the empty
  // `reportedText_`.
  if (shown && (!r.textReported_ || *shown != r.reportedText_)) {
    r.textReported_ = true;
    // Stored before the observer is called, so that a report started from inside it does not send
    // the same text again.
    r.reportedText_ = *shown;
    if (observer.text) observer.text(r.gameObject(), *shown);
  }
}

}  // namespace engine::ui
