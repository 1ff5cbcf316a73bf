/*
 * Checks how Input turns raw finger, mouse and key events into touches that each carry a phase for
 * the current frame. Events are fed first, then beginFrame makes them visible, and only after that
 * are the touches read. Some tests call the finger methods directly, while others build SDL events
 * and send them through handleSdlEvent. The longer sequences are small text scripts whose expected
 * result is compared with the output of phasesOf.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_touch.h>

#include "engine/input/input.h"

namespace engine {
namespace {

// Phases a frame reports, written as a letter and a finger: "B0 S1" is finger 0 began, 1 stationary.
std::string phasesOf(const Input& input) {
  std::string out;
  for (const Touch& t : input.touches()) {
    // The phase's numeric value is the index, so the letters must stay in the order of the
    // TouchPhase enumerators: began, moved, stationary, ended, cancelled.
    static constexpr char kLetters[] = {'B', 'M', 'S', 'E', 'C'};
    if (!out.empty()) out += ' ';
    out += kLetters[static_cast<int>(t.phase)];
    out += std::to_string(t.fingerId);
  }
  // A frame without touches gives "-", so a script has to state that it expects none.
  return out.empty() ? "-" : out;
}

// A script of frames separated by ';'. In each, the events fed before the frame ("d0" down,
// "m0" move, "u0" up, "c0" cancel, "x" cancel all, "l" lift all), then '>' and the phases the frame reports.
struct PhaseCase {
  // Used as the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  const char* script;
};

void PrintTo(const PhaseCase& c, std::ostream* os) { *os << c.name; }

class Phases : public ::testing::TestWithParam<PhaseCase> {};

// Splits the script at ';' and each frame at '>', feeds the events on the left, begins the frame
// and compares the phases with the right side.
TEST_P(Phases, FollowFramesAsMobileEnginesReportThem) {
  Input input;
  std::stringstream frames(GetParam().script);
  std::string frame;
  int n = 0;
  while (std::getline(frames, frame, ';')) {
    const size_t arrow = frame.find('>');
    ASSERT_NE(arrow, std::string::npos) << frame;
    std::stringstream feeds(frame.substr(0, arrow));
    std::string e;
    while (feeds >> e) {
      // Finger numbers are a single digit. The events x and l carry none and ignore the 0 they get
      // here.
      const int id = e.size() > 1 ? e[1] - '0' : 0;
      // x grows by 10 with each frame, from 100 in frame 0 to 120 in frame 2, so a move in a later
      // frame really changes the position.
      const glm::vec2 at(100.0f + 10.0f * static_cast<float>(n), 200.0f);
      switch (e[0]) {
        case 'd': input.fingerDown(id, at); break;
        case 'm': input.fingerMove(id, at); break;
        case 'u': input.fingerUp(id); break;
        case 'c': input.fingerCancel(id); break;
        case 'x': input.cancelAll(); break;
        case 'l': input.liftAll(); break;
        default: FAIL() << "unknown event " << e;
      }
    }
    std::string expected = frame.substr(arrow + 1);
    // Removes the blanks around the expected text, since phasesOf returns none at its ends.
    expected.erase(0, expected.find_first_not_of(' '));
    expected.erase(expected.find_last_not_of(' ') + 1);
    input.beginFrame();
    EXPECT_EQ(phasesOf(input), expected) << "frame " << n;
    ++n;
  }
}

// A tap that begins and ends between two frames is spread out: B0 in one frame, E0 in the next, so
// game code that looks once per frame still sees it. When a finger lifts and returns before the
// same frame, both touches are reported together as E0 B0. A second down without a lift counts as
// a move, and events for fingers that are not down do nothing.
INSTANTIATE_TEST_SUITE_P(
    Input, Phases,
    ::testing::Values(PhaseCase{"OneFinger", "d0>B0; >S0; m0>M0; >S0; u0>E0; >-; >-"},
                      PhaseCase{"TapBetweenTwoFrames", "d0 u0>B0; >E0; >-"},
                      PhaseCase{"TwoFingers", "d0>B0; d1>S0 B1; m1>S0 M1; u0>E0 S1; >S1; u1>E1; >-"},
                      PhaseCase{"BothLiftTogether", "d0 d1>B0 B1; u0 u1>E0 E1; >-"},
                      PhaseCase{"Cancel", "d0>B0; c0>C0; >-"}, PhaseCase{"CancelAll", "d0 d1>B0 B1; x>C0 C1; >-"},
                      PhaseCase{"LiftAll", "d0 d1>B0 B1; l>E0 E1; >-"},
                      PhaseCase{"DownAgainWhileDownIsAMove", "d0>B0; d0>M0"},
                      PhaseCase{"UnknownFingerIgnored", "u3 m3 c3>-"},
                      PhaseCase{"SameFingerBackWhileEnding", "d0>B0; u0 d0>E0 B0; >S0"}),
    [](const auto& info) { return std::string(info.param.name); });

// The delta is measured from the last frame, not from the last event: (10, 20) to (15, 25) gives
// (5, 5), although the finger passed through (13, 16).
TEST(Input, PositionsDeltasAndPressPoint) {
  Input input;
  input.fingerDown(0, {10, 20});
  input.beginFrame();
  EXPECT_EQ(input.touch(0).position, glm::vec2(10, 20));
  EXPECT_EQ(input.touch(0).deltaPosition, glm::vec2(0, 0));
  input.fingerMove(0, {13, 16});
  input.fingerMove(0, {15, 25});
  input.beginFrame();
  EXPECT_EQ(input.touch(0).deltaPosition, glm::vec2(5, 5)) << "moves between frames add up";
  // A move and a lift in the same frame give one ended touch at the last position, while
  // pressPosition still holds the point where the finger came down.
  input.fingerMove(0, {20, 25});
  input.fingerUp(0);
  input.beginFrame();
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.touch(0).position, glm::vec2(20, 25));
  EXPECT_EQ(input.touch(0).pressPosition, glm::vec2(10, 20));
  // findTouch looks up a finger id and returns null when there is none, whereas touch takes an
  // index. A finger that ended in this frame is still found.
  ASSERT_NE(input.findTouch(0), nullptr);
  EXPECT_EQ(input.findTouch(1), nullptr);
}

// The centre is half of the screen size, so setScreenSize has to come first. Finger 2 is at index
// 0, as the index does not follow the finger id.
TEST(Input, FingerWithoutPositionComesDownAtScreenCentre) {
  Input input;
  input.setScreenSize({1080, 1920});
  input.fingerDown(2);
  input.beginFrame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touch(0).fingerId, 2);
  EXPECT_EQ(input.touch(0).position, glm::vec2(540, 960));
}

// SDL_Event is a union, so the type decides which member is read. The which field names the mouse;
// SDL_TOUCH_MOUSEID there marks a mouse event that SDL made from a touch.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.x = x;
  e.button.y = y;
  e.button.button = button;
  e.button.which = which;
  return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.which = which;
  return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not in pixels. The device
// only needs to differ from SDL_MOUSE_TOUCHID, which marks touches made from the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

class SdlInput : public ::testing::Test {
 protected:
  void SetUp() override { input.setScreenSize({1080, 1920}); }
  // Expects true even for events that are then skipped, such as the right button, so the result
  // does not tell whether a touch changed.
  void feed(const SDL_Event& e) { EXPECT_TRUE(input.handleSdlEvent(e, window)); }
  Input input;
  const glm::vec2 window{540, 960};  // a high-density screen: two pixels per window unit
};

// Window units are doubled on the way to pixels: (100, 200) becomes (200, 400), and a step of 10
// becomes a delta of 20.
TEST_F(SdlInput, LeftMouseButtonIsFingerZeroInPixels) {
  feed(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
  input.beginFrame();
  ASSERT_EQ(phasesOf(input), "B0");
  EXPECT_EQ(input.touch(0).position, glm::vec2(200, 400));
  feed(mouseMotion(110, 200));
  input.beginFrame();
  EXPECT_EQ(phasesOf(input), "M0");
  EXPECT_EQ(input.touch(0).deltaPosition, glm::vec2(20, 0));
  feed(mouseButton(SDL_MOUSEBUTTONUP, 110, 200));
  input.beginFrame();
  EXPECT_EQ(phasesOf(input), "E0");
  feed(mouseMotion(120, 200));
  input.beginFrame();
  EXPECT_EQ(phasesOf(input), "-") << "a mouse moving without its button is no finger";
}

// SDL can repeat a touch as a mouse event and a mouse press as a touch. If these copies counted,
// one press would arrive twice.
TEST_F(SdlInput, OtherButtonsAndSyntheticEventsAreSkipped) {
  feed(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
  feed(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  feed(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
  input.beginFrame();
  EXPECT_EQ(phasesOf(input), "-");
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  // This key event has no key set and so is not space. It is passed in directly because feed would
  // demand true.
  EXPECT_FALSE(input.handleSdlEvent(key, window));
}

// Fingers get the ids 0 and 1 in the order they come down, whatever SDL calls them. On the 1080 by
// 1920 screen, 0.25 and 0.5 become 270 and 960.
TEST_F(SdlInput, RealFingersGetSmallIdsAndNormalisedPositionsBecomePixels) {
  feed(finger(SDL_FINGERDOWN, 7001, 0.25f, 0.5f));
  feed(finger(SDL_FINGERDOWN, 9002, 0.75f, 0.5f));
  input.beginFrame();
  ASSERT_EQ(phasesOf(input), "B0 B1");
  EXPECT_EQ(input.touch(0).position, glm::vec2(270, 960));
  EXPECT_EQ(input.touch(1).position, glm::vec2(810, 960));
  feed(finger(SDL_FINGERMOTION, 9002, 0.75f, 0.25f));
  feed(finger(SDL_FINGERUP, 7001, 0.25f, 0.5f));
  input.beginFrame();
  EXPECT_EQ(phasesOf(input), "E0 M1");
  // This extra frame removes the ended touch, which frees id 0 for the next finger. The new touch
  // is listed after finger 1, hence "S1 B0".
  input.beginFrame();
  feed(finger(SDL_FINGERDOWN, 7003, 0.1f, 0.1f));
  input.beginFrame();
  EXPECT_EQ(phasesOf(input), "S1 B0") << "a freed id is reused";
}

// The mouse also acts as finger 0, so its press at pixel (20, 20) would otherwise disturb the real
// finger there. Its release has to be ignored as well, or it would end a touch it did not begin.
TEST_F(SdlInput, MouseWaitsWhileARealFingerIsDown) {
  feed(finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f));
  feed(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
  input.beginFrame();
  EXPECT_EQ(phasesOf(input), "B0");
  EXPECT_EQ(input.touch(0).position, glm::vec2(540, 960)) << "finger 0 is the real finger";
  feed(mouseButton(SDL_MOUSEBUTTONUP, 10, 10));
  input.beginFrame();
  EXPECT_EQ(phasesOf(input), "S0") << "the ignored mouse press does not lift the finger";
}

// SDL sets repeat on the key-down events it sends while a key is held, which sets them apart from
// a real press.
SDL_Event space(Uint32 type, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = SDLK_SPACE;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// Space and the left mouse button together: events before each frame ("K" space down, "R" its
// key repeat, "k" space up, "M" mouse down, "m" mouse up), '>' and the phases the frame reports.
class SpaceAndMouse : public SdlInput, public ::testing::WithParamInterface<PhaseCase> {};

// Reads one character at a time and skips blanks. Only leading blanks are removed from the
// expected text, so these scripts must not have any before a ';'.
TEST_P(SpaceAndMouse, AreOneFinger) {
  std::stringstream frames(GetParam().script);
  std::string frame;
  for (int n = 0; std::getline(frames, frame, ';'); ++n) {
    const size_t arrow = frame.find('>');
    for (const char c : frame.substr(0, arrow)) {
      switch (c) {
        case 'K': feed(space(SDL_KEYDOWN)); break;
        case 'R': feed(space(SDL_KEYDOWN, true)); break;
        case 'k': feed(space(SDL_KEYUP)); break;
        case 'M': feed(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20)); break;
        case 'm': feed(mouseButton(SDL_MOUSEBUTTONUP, 10, 20)); break;
        default: break;
      }
    }
    input.beginFrame();
    std::string expected = frame.substr(arrow + 1);
    expected.erase(0, expected.find_first_not_of(' '));
    EXPECT_EQ(phasesOf(input), expected) << "frame " << n;
  }
}

// Whichever source presses first owns the touch. With space held, pressing and releasing the mouse
// leaves S0, without even a move to the mouse's position, and only letting go of space gives E0.
// When both are pressed before the same frame, there is still a single B0 and later a single E0.
INSTANTIATE_TEST_SUITE_P(Input, SpaceAndMouse,
                         ::testing::Values(PhaseCase{"Space", "K>B0; R>S0; k>E0; >-"},
                                           PhaseCase{"RepeatsAfterTheLiftAreNoPress", "K>B0; k R>E0; >-"},
                                           PhaseCase{"MouseWhileSpaceIsHeld", "K>B0; M>S0; m>S0; k>E0; >-"},
                                           PhaseCase{"SpaceWhileTheMouseIsHeld", "M>B0; K>S0; k>S0; m>E0; >-"},
                                           PhaseCase{"BothAtOnce", "K M>B0; k m>E0; >-"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A key has no position of its own, so the touch lands at half of 1080 by 1920.
TEST_F(SdlInput, SpaceIsFingerZeroAtTheMiddleOfTheScreen) {
  feed(space(SDL_KEYDOWN));
  input.beginFrame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touch(0).position, glm::vec2(540, 960));
}

}  // namespace
}  // namespace engine
