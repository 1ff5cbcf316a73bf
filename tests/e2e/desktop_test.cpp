#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../engine/render/virtual_display.h"
#include "run_helpers.h"

// The game as a desktop program: what it says on the console when the machine lacks a display or a
// sound card.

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

}  // namespace
}  // namespace e2e
