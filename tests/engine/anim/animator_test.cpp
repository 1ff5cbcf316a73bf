/*
 * Plays small JSON controllers on an animator inside a real world, frame by frame, and checks the
 * poses it writes, the events it sends and the states it passes through. A test hands a controller
 * to an Animator on the fixture's object, runs frames (0.02 s long unless it asks for others) and
 * then reads the object's transform, the animator's state or the shared log. The log holds the
 * method name and frame number, so "Adim@5" means the call came in the fifth frame, at 0.1 s.
 * Listeners and child parts must exist before the controller is set, because tracks and events are
 * bound to them at that moment and a missing one throws.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "anim_test_support.h"
#include "engine/core/euler.h"

namespace engine::anim::testing {
namespace {

using nlohmann::json;

// A clip that moves its object from x 0 to x 10 in one second.
constexpr const char* kSlide = R"({"tracks": [{"property": "position", "keys": [[0, 0, 0, 0], [1, 10, 0, 0]]}]})";
constexpr const char* kSlideLoop =
    R"({"loop": true, "tracks": [{"property": "position", "keys": [[0, 0, 0, 0], [1, 10, 0, 0]]}]})";

// The members are initialised in the order they are declared: listener's initialiser calls
// listen(object), so object has to stand before it, and the world in the base class is built
// before both.
class AnimatorTest : public WorldFixture {
 protected:
  // Puts the animator on the fixture's object when no other is given. Setting the controller binds
  // its events at once, so a component meant to hear them has to be added before this call.
  Animator& animate(std::shared_ptr<const Controller> controller, GameObject* on = nullptr) {
    auto& a = (on ? *on : object).addComponent<Animator>();
    a.setController(std::move(controller));
    return a;
  }
  float x() const { return object.localPosition().x; }

  // The log pointer must be set before any event arrives, since note() writes through it without a
  // check. Several listeners can share the one log, which then shows their calls in order.
  Listener& listen(GameObject& on) {
    auto& l = on.addComponent<Listener>();
    l.log = &log;
    return l;
  }

  std::vector<std::string> log;
  GameObject& object = world.spawn("Zombi");
  Listener& listener = listen(object);
};

// --- poses -------------------------------------------------------------------------------------

struct PoseCase {
  // Chooses between the two slide clips, which differ only in whether they wrap after one second.
  bool loop;
  float animatorSpeed;
  double seconds;
  // The slide covers 10 units in its one second, so this is ten times the clip time reached.
  float expectedX;
};

// Lets GoogleTest name the case in words when it fails, instead of dumping the bytes of the
// struct.
std::ostream& operator<<(std::ostream& os, const PoseCase& c) {
  return os << (c.loop ? "loop" : "once") << " at speed " << c.animatorSpeed << " for " << c.seconds << " s";
}

class Poses : public AnimatorTest, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(Poses, FollowPlaybackTime) {
  const auto [loop, speed, seconds, expected] = GetParam();
  auto& a = animate(playing(loop ? kSlideLoop : kSlide));
  a.setSpeed(speed);
  run(seconds);
  EXPECT_NEAR(x(), expected, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Times, Poses,
                         ::testing::Values(PoseCase{false, 1, 0.5, 5}, PoseCase{false, 1, 1.5, 10},  // holds the end
                                           PoseCase{true, 1, 1.26, 2.6}, PoseCase{true, 1, 3.5, 5},  // wraps
                                           PoseCase{false, 2, 0.26, 5.2}, PoseCase{false, 0.5, 0.5, 2.5},
                                           PoseCase{false, 0, 0.5, 0}));

// A turn from 0 to 360 degrees begins and ends in the same orientation. Blending the two ends as
// quaternions would leave the arm still, so the angles themselves have to be blended, axis by
// axis.
TEST_F(AnimatorTest, RotationBlendsPerAxisThroughFullTurns) {
  GameObject& arm = world.spawn("Kol", &object);
  animate(playing(R"({"loop": true, "tracks": [{"path": "Kol", "property": "rotation",
                       "keys": [[0, 0, 0, 0], [1, 0, 0, 360]]}]})"));
  for (const float degrees : {90.0f, 270.0f}) {
    // At 40 fps both stretches are whole numbers of frames, 10 and then 20. At 50 fps, 0.25 s
    // would round to 13 frames and overshoot to 93.6 degrees.
    run(degrees > 90 ? 0.5 : 0.25, 40);  // to 0.25 s, then to 0.75 s
    const glm::quat expected = quatFromEuler({0, 0, degrees});
    // A quaternion and its negative are the same rotation, so only the size of the dot product
    // counts.
    EXPECT_NEAR(std::abs(glm::dot(arm.localRotation(), expected)), 1.0f, 1e-5f) << degrees;
  }
  EXPECT_EQ(object.localRotation(), glm::quat(1, 0, 0, 0)) << "only the part named by the track turns";
}

// --- events --------------------------------------------------------------------------------------

struct EventCase {
  float animatorSpeed;
  float clipSpeed;
  float eventTime;
  double fps;
  // Counted from 1, the first frame the world runs.
  int expectedFrame;
};

std::ostream& operator<<(std::ostream& os, const EventCase& c) {
  return os << "event at " << c.eventTime << " s, speeds " << c.animatorSpeed << " x " << c.clipSpeed << ", " << c.fps
            << " fps";
}

class EventFrames : public AnimatorTest, public ::testing::WithParamInterface<EventCase> {};

// The clip does not loop and the run goes on well after its end, so an event that fired a second
// time would show up as an extra log entry.
TEST_P(EventFrames, FireOnceInTheFrameThatReachesThem) {
  const auto& c = GetParam();
  json clip = json::parse(kSlide);
  clip["speed"] = c.clipSpeed;
  // The time has to come first in the pair: the JSON library turns a list of pairs that start with
  // a string into an object, not an array.
  clip["events"] = {{c.eventTime, "Adim"}};
  animate(playing(clip.dump())).setSpeed(c.animatorSpeed);
  run(3.0, c.fps);
  EXPECT_EQ(log, std::vector<std::string>{"Adim@" + std::to_string(c.expectedFrame)});
}

INSTANTIATE_TEST_SUITE_P(Speeds, EventFrames,
                         ::testing::Values(EventCase{1, 1, 0.5f, 50, 25},  // 25 frames of 0.02 s reach 0.5 s
                                           EventCase{2, 1, 0.5f, 40, 10},  // twice as fast: 0.25 s
                                           EventCase{2, 1, 0.5f, 50, 13},  // 0.25 s falls between frames: the next one
                                           EventCase{1, 2, 0.5f, 50, 13},  // the clip's own speed counts the same
                                           EventCase{0.5f, 2, 0.5f, 50, 25},
                                           EventCase{1, 1, 0.0f, 50, 1},     // at the start: the first frame
                                           EventCase{1, 1, 1.0f, 50, 50}));  // at the end of a clip that stops there

// The event at 0 fires when playback starts and again in the frame that completes a pass. Frame 50
// reaches exactly 1.0 s, which is the start of the next pass, so Adim comes there and not in frame
// 51.
TEST_F(AnimatorTest, LoopingEventsFireOncePerPassAcrossTheWrap) {
  animate(playing(R"({"loop": true, "length": 1, "events": [[0.9, "Vur"], [0, "Adim"]]})"));
  run(3.0);
  EXPECT_EQ(log,
            (std::vector<std::string>{"Adim@1", "Vur@45", "Adim@50", "Vur@95", "Adim@100", "Vur@145", "Adim@150"}));
}

// The 0.25 s frame crosses clip times 0.02, 0.07, 0.12, 0.17 and 0.22 and stops short of 0.27,
// which gives five calls, all in frame 1. The clip lists its events out of order, so the order of
// the calls comes from their times.
TEST_F(AnimatorTest, ALongFrameFiresEveryCrossedEventInTimeOrder) {
  animate(playing(R"({"loop": true, "length": 0.1, "events": [[0.07, "Vur"], [0.02, "Adim"]]})"));
  world.frame(0.25);  // two and a half passes
  EXPECT_EQ(log, (std::vector<std::string>{"Adim@1", "Vur@1", "Adim@1", "Vur@1", "Adim@1"}));
}

// The zombie type registers no methods of its own and finds them only through its registered base.
// Bekle is a coroutine: it starts in the event's frame, and what follows its wait runs one frame
// later, hence 15 and 16.
TEST_F(AnimatorTest, EventsReachEveryComponentWithTheMethodAndItsBases) {
  auto& zombie = object.addComponent<ZombieListener>();
  zombie.log = &log;
  animate(playing(R"({"length": 1, "events": [[0.1, "Adim"], [0.2, "Deger", 3], [0.3, "Bekle"]]})"));
  run(0.5);
  // Each twice: the listener and, through its base class's methods, the zombie.
  EXPECT_EQ(log, (std::vector<std::string>{"Adim@5", "Adim@5", "Deger@10", "Deger@10", "Bekle.begin@15",
                                           "Bekle.begin@15", "Bekle.end@16", "Bekle.end@16"}));
  EXPECT_EQ(zombie.lastValue, 3.0f);
  EXPECT_EQ(listener.lastValue, 3.0f) << "the event's value is there while its method runs";
  // The current event is set only for the length of the call, so code that runs later must not
  // count on it.
  EXPECT_EQ(object.getComponent<Animator>()->currentEvent(), nullptr);
}

TEST_F(AnimatorTest, AMissingMethodIsAnErrorNamingTheClip) {
  const auto controller = controllerOf(R"({"states": [{"name": "Atak", "clip": {"events": [[0.4, "SesCal"]]}}]})");
  // The animator is made by hand rather than with animate(), because setController throws here and
  // the test still needs the reference afterwards.
  auto& a = object.addComponent<Animator>();
  try {
    a.setController(controller);
    FAIL() << "bound an event to nothing";
  } catch (const AnimationError& e) {
    const std::string m = e.what();
    // The clip is written inside its state, so it goes by the state's name behind "test", the name
    // controllerOf passes to the parser.
    EXPECT_NE(m.find("clip 'test/Atak'"), std::string::npos) << m;
    EXPECT_NE(m.find("'SesCal'"), std::string::npos) << m;
    EXPECT_NE(m.find("'Zombi'"), std::string::npos) << m;
  }
  EXPECT_EQ(a.controller(), nullptr) << "a controller that failed to bind is not kept";
  run(0.5);  // and nothing plays
}

TEST_F(AnimatorTest, AMissingPartOrColourIsAnErrorNamingTheClip) {
  auto& a = object.addComponent<Animator>();
  // EXPECT_THROW checks only the type, so the inner block looks at the message first and then
  // throws the error on.
  EXPECT_THROW(
      {
        try {
          a.setController(playing(R"({"tracks": [{"path": "Kol/El", "property": "scale", "keys": [[0, 1]]}]})"));
        } catch (const AnimationError& e) {
          EXPECT_NE(std::string(e.what()).find("no part 'Kol/El'"), std::string::npos) << e.what();
          throw;
        }
      },
      AnimationError);
  // Opacity needs a colour target on the object, and the fixture's object carries only the
  // listener and the animator.
  EXPECT_THROW(a.setController(playing(R"({"tracks": [{"property": "opacity", "keys": [[0, 1]]}]})")), AnimationError);
}

struct MeddleCase {
  Meddler::Act act;
  std::vector<std::string> expected;
};

std::ostream& operator<<(std::ostream& os, const MeddleCase& c) { return os << "act " << static_cast<int>(c.act); }

// Each case gives the act that Karis carries out on its own animator in the middle of a frame's
// events.
class EventsThatChangeThePlayback : public AnimatorTest, public ::testing::WithParamInterface<MeddleCase> {};

// All three events fall at 0.1 s, in frame 5. Adim is sent, Karis then changes the playback, and
// Vur must no longer be sent although its time has been reached. Only the log is read afterwards,
// since one of the acts destroys the object.
TEST_P(EventsThatChangeThePlayback, StopTheRestOfThatPass) {
  // Added before the controller is set, or binding Karis would fail.
  object.addComponent<Meddler>().act = GetParam().act;
  animate(controllerOf(R"({"states": [
      {"name": "A", "clip": {"length": 1, "events": [[0.1, "Adim"], [0.1, "Karis"], [0.1, "Vur"]]}},
      {"name": "Diger", "clip": {"length": 1, "events": [[0, "Deger"]]}}]})"));
  run(0.5);
  EXPECT_EQ(log, GetParam().expected);
}

// With PlayOther the new state's event at time 0 comes in frame 6: the state entered from inside
// an event starts playing in the next frame, not in what is left of this one.
INSTANTIATE_TEST_SUITE_P(Acts, EventsThatChangeThePlayback,
                         ::testing::Values(MeddleCase{Meddler::Act::Disable, {"Adim@5"}},
                                           MeddleCase{Meddler::Act::Deactivate, {"Adim@5"}},
                                           MeddleCase{Meddler::Act::Destroy, {"Adim@5"}},
                                           MeddleCase{Meddler::Act::ClearController, {"Adim@5"}},
                                           MeddleCase{Meddler::Act::PlayOther, {"Adim@5", "Deger@6"}}));

// --- states --------------------------------------------------------------------------------------

constexpr const char* kPanel = R"({
  "clips": {
    "Gorun": {"tracks": [{"property": "scale", "curve": "smooth", "keys": [[0, 0], [0.2, 1.1], [0.3, 1]]}]},
    "Nabiz": {"loop": true, "tracks": [{"property": "scale", "keys": [[0, 1], [0.25, 1.2], [0.5, 1]]}]},
    "Kaybol": {"tracks": [{"property": "scale", "keys": [[0, 1], [0.2, 0]]}]}
  },
  "states": [
    {"name": "Gizli"},
    {"name": "Gorun", "clip": "Gorun", "next": "Bekle"},
    {"name": "Bekle"},
    {"name": "Tuves", "clip": "Nabiz"},
    {"name": "Kaybol", "clip": "Kaybol"}
  ],
  "triggers": ["sallan"],
  "transitions": [
    {"from": ["Gizli", "Kaybol"], "to": "Gorun", "trigger": "Görün"},
    {"to": "Kaybol", "trigger": "Kaybol"},
    {"to": "Tuves", "when": "Tuvesli"},
    {"from": "Tuves", "to": "Bekle", "unless": "Tuvesli"}
  ]
})";

// Walks the panel through its states in one run, so each step depends on the state the one before
// left behind. Playback starts in the first state listed, Gizli.
TEST_F(AnimatorTest, TriggersAndFlagsDriveTransitions) {
  auto& a = animate(controllerOf(kPanel));
  run(0.1);
  EXPECT_EQ(a.currentState(), "Gizli");

  a.setTrigger("Görün");
  world.frame(0.02);
  EXPECT_EQ(a.currentState(), "Gorun") << "a trigger set between frames plays in the next one";
  EXPECT_FALSE(a.isTriggerSet(a.parameterId("Görün"))) << "the transition used it up";
  // With the frame before it this makes 0.32 s, just past the 0.3 s clip, so its "next" has been
  // followed.
  run(0.3);
  EXPECT_EQ(a.currentState(), "Bekle") << "the clip's end leads to the next state";
  EXPECT_NEAR(object.localScale().x, 1, 1e-4f);

  a.setBool("Tuvesli", true);
  run(0.6);
  EXPECT_EQ(a.currentState(), "Tuves");
  // The transition into Tuves names no source state, so it matches in every frame while the flag
  // is set. If it could re-enter its own state, the time would never get beyond one frame, 0.02 s.
  EXPECT_NEAR(a.stateTime(), 0.6, 1e-4) << "a flag that stays set does not restart its state";
  EXPECT_TRUE(a.getBool("Tuvesli"));
  a.setBool("Tuvesli", false);
  world.frame(0.02);
  EXPECT_EQ(a.currentState(), "Bekle");

  const int kaybol = a.parameterId("Kaybol");
  // The same trigger can be set by number as well as by name.
  a.setTrigger(kaybol);
  run(0.5);
  EXPECT_EQ(a.currentState(), "Kaybol");
  EXPECT_NEAR(object.localScale().x, 0, 1e-4f);
}

// The trigger sallan is declared in the controller but no transition names it, so nothing but a
// reset can clear it.
TEST_F(AnimatorTest, ATriggerWaitsUntilAStateUsesItOrItIsReset) {
  auto& a = animate(controllerOf(kPanel));
  const int sallan = a.parameterId("sallan");
  a.setTrigger(sallan);
  run(1.0);
  EXPECT_TRUE(a.isTriggerSet(sallan)) << "no transition uses it, so it stays";
  a.resetTrigger(sallan);
  EXPECT_FALSE(a.isTriggerSet(sallan));
  EXPECT_FALSE(a.setTrigger("Yok")) << "names the controller lacks are refused";
  EXPECT_FALSE(a.setBool("Görün", true)) << "a trigger is not a flag";
  EXPECT_FALSE(a.getBool("Tuvesli"));
  EXPECT_EQ(a.parameterId("Yok"), -1);
}

// Normalised time is the state's time divided by the clip's length. It goes on counting past 1 in
// a loop but stops at 1 in a clip that ends.
TEST_F(AnimatorTest, PlayJumpsToAStateAndNormalisedTimeCountsPasses) {
  auto& a = animate(controllerOf(R"({"states": [{"name": "Gizli"},
      {"name": "Tuves", "clip": {"loop": true, "length": 0.5}}, {"name": "Kaybol", "clip": {"length": 0.2}}]})"));
  EXPECT_TRUE(a.play("Tuves"));
  run(1.2);
  EXPECT_NEAR(a.normalizedTime(), 2.4f, 1e-4f) << "1.2 s of a 0.5 s loop";
  // The second argument is a share of the clip, not seconds: 0.5 of a 0.2 s clip starts it at 0.1
  // s.
  EXPECT_TRUE(a.play("Kaybol", 0.5f));
  EXPECT_NEAR(a.normalizedTime(), 0.5f, 1e-5f);
  run(1.0);
  EXPECT_EQ(a.normalizedTime(), 1.0f) << "a clip that has ended reads 1";
  EXPECT_FALSE(a.play("Yok"));
  // A refused play leaves the current state as it was.
  EXPECT_EQ(a.currentState(), "Kaybol");
}

// The event sits on the last instant of the pass, which is also the instant the state is left.
// Frame 25 reaches 0.5 s and has to do both: send Adim, then move to Dur.
TEST_F(AnimatorTest, LeavingALoopAtItsEndFinishesThePass) {
  auto& a = animate(controllerOf(R"({"states": [
      {"name": "Yuru", "clip": {"loop": true, "length": 0.5, "events": [[0.5, "Adim"]]}},
      {"name": "Dur"}],
    "transitions": [{"from": "Yuru", "to": "Dur", "when": "dur", "atEnd": true}]})"));
  run(0.3);
  a.setBool("dur", true);
  run(0.1);
  EXPECT_EQ(a.currentState(), "Yuru") << "it waits for the pass to end";
  run(0.1);
  EXPECT_EQ(a.currentState(), "Dur");
  EXPECT_EQ(log, std::vector<std::string>{"Adim@25"}) << "the pass ran to its last instant";
}

// --- enabling, time ------------------------------------------------------------------------------

TEST_F(AnimatorTest, DisabledAnimatorFreezesAndResumes) {
  auto& a = animate(playing(R"({"length": 1, "events": [[0.6, "Adim"]],
      "tracks": [{"property": "position", "keys": [[0, 0, 0, 0], [1, 10, 0, 0]]}]})"));
  run(0.5);
  a.setEnabled(false);
  run(0.5);
  EXPECT_NEAR(x(), 5, 1e-3f);
  EXPECT_NEAR(a.stateTime(), 0.5, 1e-4);
  EXPECT_TRUE(log.empty());
  a.setEnabled(true);
  run(0.2);
  EXPECT_NEAR(x(), 7, 1e-3f) << "it goes on from where it stood";
  EXPECT_EQ(log.size(), 1u);
}

// Switching off the whole object is not the same as disabling the animator: by default it returns
// to the first state and clears its flags. Both checks come right after reactivation, with no
// frame in between.
TEST_F(AnimatorTest, ReactivatedObjectRewindsUnlessAskedToKeepItsState) {
  for (const bool keep : {false, true}) {
    auto& a = animate(controllerOf(kPanel));
    a.setKeepStateOnDisable(keep);
    a.setTrigger("Görün");
    a.setBool("Tuvesli", true);
    run(0.5);
    ASSERT_EQ(a.currentState(), "Tuves");
    object.setActive(false);
    object.setActive(true);
    EXPECT_EQ(a.currentState(), keep ? "Tuves" : "Gizli") << "keep " << keep;
    EXPECT_EQ(a.getBool("Tuvesli"), keep);
    // The next round adds its own animator to the same object, so this one has to go first or two
    // would drive it.
    world.destroy(a);
    world.frame(0.02);
  }
}

// World frames are given in real seconds, and the time scale shrinks them only for the animator
// left on game time. At scale 0.5 the second half second brings the panel to 1.0 s and x 10, the
// object to 0.25 s and x 2.5.
TEST_F(AnimatorTest, UnscaledAnimatorPlaysWhileGameTimeStands) {
  GameObject& ui = world.spawn("Panel");
  auto& real = animate(playing(kSlide), &ui);
  real.setUnscaledTime(true);
  animate(playing(kSlide));
  world.setTimeScale(0);
  run(0.5);
  EXPECT_NEAR(ui.localPosition().x, 5, 1e-3f);
  EXPECT_EQ(x(), 0);
  world.setTimeScale(0.5f);
  run(0.5);
  EXPECT_NEAR(ui.localPosition().x, 10, 1e-3f);
  EXPECT_NEAR(x(), 2.5f, 1e-3f);
}

// The move starts at x 1 rather than 0 so that mistakes can be told apart. A trigger noticed a
// frame late would leave x at 0, and a new state that did not advance in its first frame would
// show 1; 2 means it was entered and played for the full 0.1 s.
TEST_F(AnimatorTest, AnimatesAfterUpdatesAndBeforeLateUpdates) {
  auto& a = animate(controllerOf(R"({"states": [{"name": "Idle"},
      {"name": "Move", "clip": {"tracks": [{"property": "position", "keys": [[0, 1, 0, 0], [1, 11, 0, 0]]}]}}],
      "transitions": [{"from": "Idle", "to": "Move", "trigger": "go"}]})"));
  auto& probe = object.addComponent<Probe>();
  probe.animator = &a;
  world.frame(0.1);
  EXPECT_EQ(a.currentState(), "Move");
  EXPECT_NEAR(probe.seenLate, 2, 1e-3f) << "the trigger of this frame's update moved the pose late updates see";
}

// --- colour --------------------------------------------------------------------------------------

// A pose that holds (a clip ended, a flat key) leaves its object unmoved for those that watch it,
// yet code that moved the object in between is still overridden, and a key of -0 replaces a 0.
TEST_F(AnimatorTest, AHeldPoseLeavesItsObjectUnmovedUntilSomethingElseMovesIt) {
  animate(playing(R"({"tracks": [{"property": "position", "keys": [[0, 0, 0, 0], [0.1, 10, -0.0, 0]]},
                                  {"property": "rotation", "keys": [[0, 0, 90, 0]]},
                                  {"property": "scale", "keys": [[0, 2]]}]})"));
  run(0.5);
  // Taken after the 0.1 s move has ended, so the 25 frames that follow have nothing new to write.
  const std::uint32_t held = object.changeCount();
  run(0.5);
  EXPECT_EQ(object.changeCount(), held);
  // Comparing with 0 would not notice the difference, as -0 equals 0, so the sign bit is read.
  EXPECT_TRUE(std::signbit(object.localPosition().y)) << "the key's -0 was written over the start's 0";
  // The outside change has to be undone by the next frames, so skipping a write must depend on
  // what the object holds now and not only on the pose having stayed the same.
  object.setLocalPosition({3, 0, 0});
  object.setLocalScale(glm::vec3(1));
  run(0.1);
  EXPECT_EQ(x(), 10);
  EXPECT_EQ(object.localScale(), glm::vec3(2));
}

// Halfway through, red and blue have both reached 0.5 and alpha has gone from 1 towards 0.5, to
// 0.75. The opacity track shares the colour target's alpha but has to hand back red, green and
// blue exactly as it read them.
TEST_F(AnimatorTest, ColourAndOpacityTracksDriveColourTargets) {
  GameObject& body = world.spawn("Govde", &object);
  auto& bodyColour = body.addComponent<Swatch>();
  auto& ownColour = object.addComponent<Swatch>();
  ownColour.rgba = {0.2f, 0.4f, 0.6f, 1};
  animate(playing(R"({"tracks": [
      {"path": "Govde", "property": "color", "keys": [[0, 1, 0, 0, 1], [1, 0, 0, 1, 0.5]]},
      {"property": "opacity", "keys": [[0, 1], [1, 0]]}]})"));
  run(0.5);
  EXPECT_NEAR(bodyColour.rgba.r, 0.5f, 1e-4f);
  EXPECT_NEAR(bodyColour.rgba.b, 0.5f, 1e-4f);
  EXPECT_NEAR(bodyColour.rgba.a, 0.75f, 1e-4f);
  EXPECT_EQ(glm::vec3(ownColour.rgba), glm::vec3(0.2f, 0.4f, 0.6f)) << "opacity leaves the colour alone";
  EXPECT_NEAR(ownColour.rgba.a, 0.5f, 1e-4f);
}

// Both a transform track and a colour track are bound to the arm when it is destroyed, so each
// kind of binding has to notice that its target is gone. No values are compared: the test is that
// the later frames run at all.
TEST_F(AnimatorTest, PartsRemovedWhilePlayingAreLeftAlone) {
  GameObject& arm = world.spawn("Kol", &object);
  arm.addComponent<Swatch>();
  animate(playing(R"({"loop": true, "tracks": [
      {"path": "Kol", "property": "rotation", "keys": [[0, 0, 0, 0], [1, 0, 0, 90]]},
      {"path": "Kol", "property": "color", "keys": [[0, 1, 0, 0], [1, 0, 1, 0]]}]})"));
  run(0.2);
  world.destroy(arm);
  run(0.2);  // runs clean under the address sanitizer
  SUCCEED();
}

}  // namespace
}  // namespace engine::anim::testing
