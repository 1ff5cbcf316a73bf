#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fstream>
#include <thread>

#include "../engine/render/virtual_display.h"
#include "engine/render/image.h"
#include "engine/render/window.h"
#include "live_trace.h"
#include "play_helpers.h"
#include "x_session.h"

// The game as a desktop program: what it says on the console when the machine lacks a display or a
// sound card; its window resized and full screen, with the phone's screen kept between bars and
// the window's size kept for the next run; the game standing still while the window is away.

namespace e2e {
namespace {

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) out.push_back(line);
  }
  return out;
}

int linesWith(const std::string& text, const std::string& word) {
  const auto all = lines(text);
  return static_cast<int>(
      std::count_if(all.begin(), all.end(), [&](const auto& l) { return l.find(word) != std::string::npos; }));
}

// Sets an environment variable for the scope, or unsets it with no value.
class Environment {
 public:
  Environment(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~Environment() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DesktopConsole, AStartWithoutADisplaySaysSoInOneLine) {
  // SDL keeps a D-Bus buffer to the end of the process; under the leak checker that is not ours.
  setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
  Environment x11("DISPLAY", std::nullopt), wayland("WAYLAND_DISPLAY", std::nullopt);
  for (const char* display : {"", ":97"}) {  // none named, and one that does not answer
    Environment named("DISPLAY", *display ? std::optional<std::string>(display) : std::nullopt);
    RunFolder f;
    const auto o = run(KORVALEN_GAME, {"--data-dir", f.data().string(), "--seconds", "1"}, f.path("out.txt"));
    EXPECT_EQ(o.exitCode, 69) << o.output;
    EXPECT_EQ(lines(o.output).size(), 1u) << o.output;
    EXPECT_EQ(linesWith(o.output, "no display"), 1) << o.output;
  }
}

TEST(DesktopConsole, AStartWithoutASoundCardSaysSoInOneLineAndAHeadlessRunSaysNothing) {
  korvalen::testing::VirtualDisplay display;
  if (!display.available()) GTEST_SKIP() << display.reason();
  setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
  // ALSA on a card no machine has: alsa-lib explains each step of the failure on stderr.
  Environment driver("SDL_AUDIODRIVER", "alsa"), device("AUDIODEV", "hw:97");
  RunFolder f;
  const auto windowed = run(KORVALEN_GAME, {"--data-dir", f.data().string(), "--seconds", "0.5"}, f.path("w.txt"));
  ASSERT_EQ(windowed.exitCode, 0) << windowed.output;
  EXPECT_EQ(linesWith(windowed.output, "ALSA lib"), 0) << windowed.output;
  EXPECT_EQ(linesWith(windowed.output, "sound"), 1) << windowed.output;

  const auto headless =
      run(KORVALEN_GAME, {"--headless", "--data-dir", f.data().string(), "--seconds", "0.5"}, f.path("h.txt"));
  ASSERT_EQ(headless.exitCode, 0) << headless.output;
  EXPECT_EQ(headless.output, "");
}

glm::vec3 at(const engine::render::Image& image, int x, int y) {
  const size_t i = (static_cast<size_t>(y) * image.width + x) * 4;
  return glm::vec3(image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]) / 255.0f;
}

float distance(glm::vec3 a, glm::vec3 b) { return glm::length(a - b); }

class DesktopWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!display.available()) GTEST_SKIP() << display.reason();
    if (!x.available()) GTEST_SKIP() << "no XTest on the display";
    setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
    setenv("KORVALEN_PRIVACY_REGULATION", "0", 1);
  }
  void TearDown() override { unsetenv("KORVALEN_PRIVACY_REGULATION"); }

  // The window as the player sees it, kept beside the build for a look by eye.
  engine::render::Image capture(unsigned long window, const std::string& name, bool wholeScreen = false) {
    auto g = x.geometry(window);
    if (wholeScreen) g = {0, 0, 1024, 1024};
    engine::render::Image image;
    image.width = static_cast<int>(g.width);
    image.height = static_cast<int>(g.height);
    image.rgba = x.capture(g.x, g.y, g.width, g.height);
    const fs::path keep = fs::path(KORVALEN_BINARY_DIR) / "tests" / "e2e" / "desktop_screens";
    fs::create_directories(keep);
    engine::render::savePng(image, (keep / name).string());
    return image;
  }

  // The window once a frame at its new size shows: two points of its bars alike, and a point of
  // the game unlike them (or 10 s).
  engine::render::Image settled(unsigned long window, const std::string& name, glm::ivec2 a, glm::ivec2 b,
                                glm::ivec2 game) {
    engine::render::Image image;
    for (int i = 0; i < 40; ++i) {
      XSession::pause(250);
      image = capture(window, name);
      if (image.width > std::max({a.x, b.x, game.x}) && image.height > std::max({a.y, b.y, game.y}) &&
          distance(at(image, a.x, a.y), at(image, b.x, b.y)) < 0.02f &&
          distance(at(image, a.x, a.y), at(image, game.x, game.y)) > 0.1f) {
        break;
      }
    }
    return image;
  }

  korvalen::testing::VirtualDisplay display;
  XSession x;
  RunFolder f;
};

TEST_F(DesktopWindow, ResizedAndFullScreenTheGameKeepsItsShapeBetweenBarsAndTheNextRunOpensAsLeft) {
  const auto shot = f.path("resized.png");
  const auto script = f.write("s.txt", "2.4 screenshot " + shot.string() + "\n");
  Outcome o;
  std::thread game([&] {
    o = run(KORVALEN_GAME,
            {"--scene", "Demo", "--seconds", "14", "--data-dir", f.data().string(), "--script", script.string()},
            f.path("out.txt"));
  });
  const unsigned long window = x.waitForGameWindow(10);
  engine::render::Image wide, full, tall;
  if (window) {
    x.focus(window);
    XSession::pause(1500);
    x.resize(window, 900, 600);  // wider than the phone: bars left and right
    wide = settled(window, "wide.png", {40, 300}, {860, 300}, {450, 7});
    x.press(0xffc8);  // F11
    XSession::pause(1000);
    full = capture(window, "fullscreen.png", true);
    x.press(0xffc8);
    XSession::pause(800);
    x.resize(window, 500, 1000);  // narrower: bars above and below
    tall = settled(window, "tall.png", {250, 20}, {250, 980}, {250, 66});
  }
  game.join();
  ASSERT_NE(window, 0u) << o.output;
  ASSERT_EQ(o.exitCode, 0) << o.output;

  // 900 x 600 holds a 337 x 600 phone screen in its middle.
  ASSERT_EQ(wide.width, 900);
  const glm::vec3 left = at(wide, 40, 300), right = at(wide, 860, 300);
  EXPECT_LT(distance(left, right), 0.02f) << "both bars in one colour";
  EXPECT_LT(distance(left, at(wide, 40, 20)), 0.02f) << "flat, not the scene";
  EXPECT_GT(distance(at(wide, 450, 7), left), 0.1f) << "the interface's light top panel in the middle";

  // Full screen on the 1024 x 1024 display the game draws 576 x 1024 in the middle. A bare virtual
  // display has no window manager to enlarge the window itself: its top left 900 x 600 shows.
  EXPECT_LT(distance(at(full, 100, 300), at(full, 850, 300)), 0.02f) << "bars from 0 to 224 and from 800";
  EXPECT_GT(distance(at(full, 300, 300), at(full, 100, 300)), 0.05f);
  EXPECT_GT(distance(at(full, 512, 30), at(full, 100, 300)), 0.1f);

  // 500 x 1000 holds 500 x 888, bars of 56 above and below.
  ASSERT_EQ(tall.height, 1000);
  EXPECT_LT(distance(at(tall, 250, 20), at(tall, 250, 980)), 0.02f);
  EXPECT_GT(distance(at(tall, 250, 66), at(tall, 250, 20)), 0.1f) << "the top panel starts under the bar";

  // The script's screenshot is the game's screen alone, resized or full screen by then, and the
  // interface laid out for that size.
  std::string error;
  const auto image = engine::render::loadPng(shot.string(), &error);
  ASSERT_TRUE(image) << error;
  const glm::ivec2 size(image->width, image->height);
  EXPECT_TRUE(size == glm::ivec2(337, 600) || size == glm::ivec2(576, 1024)) << size.x << " x " << size.y;
  const glm::vec3 panel = at(*image, image->width / 2, image->height * 30 / 960);
  EXPECT_GT(panel.r + panel.g + panel.b, 2.6f) << "the light top panel across the top";

  EXPECT_EQ(readText(f.data() / "window.txt"), "500 1000 0\n") << "the window's size is kept";
  Outcome again;
  struct {
    unsigned width = 0, height = 0;
  } opened;
  std::thread second([&] {
    again =
        run(KORVALEN_GAME, {"--scene", "Demo", "--seconds", "2", "--data-dir", f.data().string()}, f.path("again.txt"));
  });
  if (const unsigned long w = x.waitForGameWindow(10)) {
    XSession::pause(500);
    opened.width = x.geometry(w).width;
    opened.height = x.geometry(w).height;
  }
  second.join();
  ASSERT_EQ(again.exitCode, 0) << again.output;
  EXPECT_EQ(opened.width, 500u);
  EXPECT_EQ(opened.height, 1000u);
}

TEST(WindowPlacementFile, MissingOrBrokenGivesThePhonesSize) {
  RunFolder f;
  const auto file = f.path("window.txt");
  EXPECT_EQ(engine::render::readPlacement(file), engine::render::WindowPlacement{});
  for (const char* broken : {"", "500", "500 x 0", "500 1000 2", "20 1000 0", "500 1000 0 more", "-500 1000 0"}) {
    f.write("window.txt", broken);
    EXPECT_EQ(engine::render::readPlacement(file), engine::render::WindowPlacement{}) << broken;
  }
  ASSERT_TRUE(engine::render::writePlacement(file, {700, 1100, true}));
  EXPECT_EQ(engine::render::readPlacement(file), (engine::render::WindowPlacement{700, 1100, true}));
  EXPECT_FALSE(fs::exists(f.path("window.txt.part")));
  EXPECT_FALSE(engine::render::writePlacement(f.path("no/such/folder/window.txt"), {}));
}

TEST(PhoneScreen, FitsTheWindowBetweenBars) {
  using engine::render::fitPhoneScreen;
  using engine::render::ScreenRect;
  EXPECT_EQ(fitPhoneScreen({540, 960}), (ScreenRect{{0, 0}, {540, 960}}));
  EXPECT_EQ(fitPhoneScreen({900, 600}), (ScreenRect{{281, 0}, {337, 600}}));
  EXPECT_EQ(fitPhoneScreen({500, 1000}), (ScreenRect{{0, 56}, {500, 888}}));
  EXPECT_EQ(fitPhoneScreen({1920, 1080}), (ScreenRect{{656, 0}, {607, 1080}}));
  EXPECT_EQ(fitPhoneScreen({0, 0}), ScreenRect{});
  EXPECT_EQ(fitPhoneScreen({1, 1000}).size.x, 1);
}

TEST_F(DesktopWindow, AwayFromThePlayerTheGameStandsStillAndAHeldFingerLetsGo) {
  const auto trace = f.path("t.jsonl");
  Outcome o;
  const auto began = std::chrono::steady_clock::now();
  std::thread game([&] {
    o = run(KORVALEN_GAME, {"--seconds", "10", "--data-dir", f.data().string(), "--trace", trace.string()},
            f.path("out.txt"));
  });
  const unsigned long window = x.waitForGameWindow(10);
  if (window) {
    x.focus(window);  // as a window manager gives a new window the keyboard
    waitForLevel(trace, 30);
    x.key(0x20, true);  // space held: the knife grows
    waitForKnife(trace, 10, 1);
    x.focus(0);  // another window takes the keyboard
    XSession::pause(1500);
    x.focus(window);
    XSession::pause(700);
    x.key(0x20, false);
  }
  game.join();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  ASSERT_NE(window, 0u);
  ASSERT_EQ(o.exitCode, 0) << o.output;
  const auto events = readTrace(trace);
  // The daily bonus keeps its time when the game is paused, and reads it again on resume.
  int pausedAt = -1;
  for (const auto& e : events) {
    if (e["event"] == "store" && e["key"] == "ZamanSayacı" && pausedAt < 0) pausedAt = e["frame"];
  }
  ASSERT_GE(pausedAt, 0) << "the pause reached the game";
  const double spawn = timeOf(events, "knife", "spawn");
  ASSERT_GT(spawn, 0) << ::testing::PrintToString(story(events));
  int letGo = -1;
  for (const auto& e : events) {
    if (e["event"] == "knife" && e["action"] == "release" && letGo < 0) letGo = e["frame"];
  }
  EXPECT_GE(letGo, pausedAt);
  EXPECT_LE(letGo, pausedAt + 2) << "the knife is let go as the game comes back, not when space is lifted later";
  EXPECT_EQ(timeOf(events, "knife", "break"), -1);
  EXPECT_GT(wall, 10 + 1.2) << "the away time is not the game's";
}

}  // namespace
}  // namespace e2e
