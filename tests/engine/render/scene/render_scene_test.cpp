/*
 * Runs a World frame by frame without a GPU and checks what RenderScene makes of it: the view
 * calls that objects hear, the order of collected boxes, the cubes of a burst, the bounds of an
 * object with children and the ageing of trail points. Objects are built, initialised and changed
 * first. A world.frame then lets components act and view calls go out, while scene.collect fills a
 * FrameDesc on demand, so the box order can be read with no frame between. The fixture's camera
 * stands ten units back from the origin, where a box starts in view.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/scene/render_scene.h"
#include "tests/support/types.h"

namespace engine::render {
namespace {

// Keeps the calls in the order they arrive, so a test compares the whole history and a repeated
// call fails it as surely as a missing one.
class ViewLog : public Component {
 public:
  std::vector<std::string> seen;
  void onBecameVisible() override { seen.push_back("visible"); }
  void onBecameInvisible() override { seen.push_back("invisible"); }
};

const TypeRegistry& types() {
  return korvalen::test::typesOnce([](TypeRegistry& t) {
    registerRenderTypes(t);
    t.add<ViewLog>("ViewLog");
  });
}

class RenderSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject& cam = world.createObject("Kamera");
    cam.setPosition({0, 0, -10});
    cam.addComponent<CameraView>();
    world.initialise(cam);
  }
  // The scene is built from the world, so the world has to be declared first; it is then also
  // destroyed last.
  World world{types()};
  RenderScene scene{world};
};

TEST_F(RenderSceneTest, ObjectsHearWhenTheyEnterAndLeaveTheViewWithoutAGpu) {
  GameObject& box = world.createObject("Kutu");
  box.addComponent<BoxRenderer>();
  auto& log = box.addComponent<ViewLog>();
  world.initialise(box);
  world.frame(0.02);
  box.setPosition({500, 0, 0});  // far to the side
  world.frame(0.02);
  // The second frame out of view must add nothing: the expected log has a single "invisible"
  // before the box returns.
  world.frame(0.02);
  box.setPosition({0, 0, 0});
  world.frame(0.02);
  EXPECT_EQ(log.seen, (std::vector<std::string>{"visible", "invisible", "visible"}));
}

// Only the boxes of listening objects are tested, a list kept between frames: a listener that
// comes later, and a renderer switched off and on again, are heard from the next frame.
TEST_F(RenderSceneTest, AListenerAddedLaterAndARendererEnabledAgainHearTheView) {
  GameObject& box = world.createObject("Kutu");
  auto& renderer = box.addComponent<BoxRenderer>();
  world.initialise(box);
  world.frame(0.02);
  // The box has already been in view for a frame when its listener arrives, and that listener must
  // still be told "visible".
  auto& log = box.addComponent<ViewLog>();
  world.frame(0.02);
  EXPECT_EQ(log.seen, (std::vector<std::string>{"visible"}));
  // Switching off writes no "invisible" to the log, but it does end the time in view: that is why
  // a second "visible" is expected once the renderer is on again.
  renderer.setEnabled(false);
  world.frame(0.02);
  renderer.setEnabled(true);
  world.frame(0.02);
  EXPECT_EQ(log.seen, (std::vector<std::string>{"visible", "visible"})) << "a renderer switched off is out of view";
}

// A still listener's sphere is kept between frames; whatever moves its box out of view must still
// be heard, on the frame it happens.
struct LeavesTheView {
  const char* name;
  // A plain function pointer, so the lambdas below can capture nothing and reach the leaf and the
  // world through the box.
  void (*change)(GameObject& top, GameObject& middle, BoxRenderer& box);
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const LeavesTheView& c, std::ostream* os) { *os << c.name; }

class ListenerLeavesTheView : public RenderSceneTest, public ::testing::WithParamInterface<LeavesTheView> {};

TEST_P(ListenerLeavesTheView, OnTheFrameItsBoxGoes) {
  GameObject& top = world.createObject("Ust");
  GameObject& middle = world.createObject("Orta", &top);
  GameObject& leaf = world.createObject("Kutu", &middle);
  auto& box = leaf.addComponent<BoxRenderer>();
  auto& log = leaf.addComponent<ViewLog>();
  world.initialise(top);
  world.frame(0.02);
  // The first frame brings the box into view; this one passes with nothing moving, so the change
  // that follows meets a listener that is already still.
  world.frame(0.02);
  GetParam().change(top, middle, box);
  world.frame(0.02);
  EXPECT_EQ(log.seen, (std::vector<std::string>{"visible", "invisible"}));
}

INSTANTIATE_TEST_SUITE_P(RenderScene, ListenerLeavesTheView,
                         ::testing::Values(LeavesTheView{"ItsObjectMoves",
                                                         [](GameObject&, GameObject&, BoxRenderer& b) {
                                                           b.gameObject().setLocalPosition({500, 0, 0});
                                                         }},
                                           LeavesTheView{"AnObjectAboveMoves",
                                                         [](GameObject& top, GameObject&, BoxRenderer&) {
                                                           top.setPosition({500, 0, 0});
                                                         }},
                                           LeavesTheView{"AnObjectAboveMovesTwice",
                                                         [](GameObject& top, GameObject& middle, BoxRenderer&) {
                                                           // The offsets add up along the chain: 250 from the
                                                           // middle object and 250 from the top one put the
                                                           // leaf at x = 500, though its own local position
                                                           // never changes.
                                                           middle.setLocalPosition({250, 0, 0});
                                                           top.setLocalPosition({250, 0, 0});
                                                         }},
                                           LeavesTheView{"ItsBoxIsPlacedAside",
                                                         [](GameObject&, GameObject&, BoxRenderer& b) {
                                                           // Moves the box within its object; no object's
                                                           // position changes, so watching positions alone
                                                           // would miss it.
                                                           b.center = {500, 0, 0};
                                                         }},
                                           LeavesTheView{"ItsLayerIsOneTheCameraDoesNotShow",
                                                         [](GameObject&, GameObject&, BoxRenderer& b) {
                                                           // Nothing moves here. The mask keeps every bit but
                                                           // bit 5, so the camera stops showing layer 5 while
                                                           // the box stays in front of it.
                                                           b.gameObject().setLayer(5);
                                                           for (CameraView* c :
                                                                b.gameObject().world().findObjectsOfType<CameraView>())
                                                             c->cullingMask = ~(1u << 5);
                                                         }}),
                         [](const ::testing::TestParamInfo<LeavesTheView>& info) {
                           // The name becomes part of the test's name, where GoogleTest takes no
                           // spaces, hence the run-together words.
                           return std::string(info.param.name);
                         });

// Boxes that go leave holes closed up before the next read: those left are drawn in the order they
// came, and one that comes back comes last.
TEST_F(RenderSceneTest, BoxesThatGoLeaveTheOthersDrawnInTheOrderTheyCame) {
  std::vector<BoxRenderer*> boxes;
  for (int i = 0; i < 6; ++i) {
    GameObject& o = world.createObject("Kutu");
    auto& box = o.addComponent<BoxRenderer>();
    // The red channel carries the box's number, which lets the order be read back from the
    // collected instances; small whole numbers are exact in a float.
    box.color = {static_cast<float>(i), 0, 0, 1};
    world.initialise(o);
    boxes.push_back(&box);
  }
  FrameDesc frame;
  auto drawn = [&] {
    scene.collect(frame);
    std::vector<int> order;
    for (const BoxInstance& b : frame.camera(0).boxes) order.push_back(static_cast<int>(b.color.r));
    return order;
  };
  EXPECT_EQ(drawn(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  for (int i : {1, 4, 0}) boxes[i]->setEnabled(false);
  // Box 1 goes and comes back between two reads and still loses its place: 2, 3, 5 stay in order
  // and 1 follows them.
  boxes[1]->setEnabled(true);
  EXPECT_EQ(drawn(), (std::vector<int>{2, 3, 5, 1}));
  // The pointer in boxes[3] must not be used from here on. Taking 3 out of 2, 3, 5, 1 leaves 2, 5,
  // 1.
  world.destroy(boxes[3]->gameObject());
  world.frame(0.02);
  EXPECT_EQ(drawn(), (std::vector<int>{2, 5, 1}));
  // Box 0 joins at the end, giving 2, 5, 1, 0, and then the first in line goes, giving 5, 1, 0.
  boxes[0]->setEnabled(true);
  boxes[2]->setEnabled(false);
  EXPECT_EQ(drawn(), (std::vector<int>{5, 1, 0}));
}

TEST_F(RenderSceneTest, ABurstThrowsItsCubesAndTheyAreGoneAfterTheirLifetime) {
  GameObject& o = world.createObject("Konfeti");
  auto& burst = o.addComponent<CubeBurst>();
  burst.count = 25;
  burst.lifetime = 1;
  world.initialise(o);
  FrameDesc frame;
  // Play has not been called, so this also checks that a burst starts by itself.
  world.frame(0.02);
  scene.collect(frame);
  EXPECT_EQ(frame.camera(0).boxes.size(), 25u);
  // Sixty frames of 0.02 s make 1.2 s, past the lifetime of 1 s.
  for (int i = 0; i < 60; ++i) world.frame(0.02);
  EXPECT_FALSE(burst.playing());
  scene.collect(frame);
  EXPECT_TRUE(frame.camera(0).boxes.empty());
  burst.Play();
  EXPECT_TRUE(burst.playing());
}

TEST_F(RenderSceneTest, RendererBoundsCoverAnObjectAndItsChildren) {
  GameObject& chef = world.createObject("Sef");
  chef.addComponent<BoxRenderer>().size = {1, 2, 1};
  GameObject& hat = world.createObject("Sapka", &chef);
  hat.setLocalPosition({0, 1.5f, 0});
  hat.addComponent<BoxRenderer>();
  world.initialise(chef);
  glm::vec3 lo, hi;
  // An assertion that stops the test, because lo and hi have no value until bounds fills them.
  ASSERT_TRUE(RenderScene::bounds(chef, lo, hi));
  // The chef is 2 high around y = 0, so it spans -1 to 1. The hat, 1 high by default and centred
  // at 1.5, spans 1 to 2, and together they reach from -1 to 2.
  EXPECT_FLOAT_EQ(lo.y, -1.0f);
  EXPECT_FLOAT_EQ(hi.y, 2.0f);
}

}  // namespace
}  // namespace engine::render

namespace engine::render {
namespace {

// A trail cleared while it has points goes on as a new trail: its points and their times are
// cleared together, so ageing out old points never takes one that is not there.
TEST_F(RenderSceneTest, ATrailClearedMidFlightStartsAfreshAndAgesOutItsNewPoints) {
  GameObject& blade = world.createObject("Bicak");
  auto& trail = blade.addComponent<TrailRenderer>();
  trail.time = 0.1f;
  world.initialise(blade);
  // Ten frames make 0.2 s, twice the trail's time, so points have already had time to age out
  // before the clear.
  for (int i = 0; i < 10; ++i) world.frame(0.02);
  ASSERT_FALSE(trail.points().empty());
  trail.clearPoints();
  world.frame(0.02);
  // Exactly one point: the old ones are gone and the frame after the clear has laid a new one.
  EXPECT_EQ(trail.points().size(), 1u);
  // With no new points coming, 20 frames or 0.4 s outlast the 0.1 s that the remaining point may
  // live.
  trail.emitting = false;
  for (int i = 0; i < 20; ++i) world.frame(0.02);
  EXPECT_TRUE(trail.points().empty());
}

}  // namespace
}  // namespace engine::render
