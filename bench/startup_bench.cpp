// Windowed start-up to the first drawn frame: the built game, started afresh each time with a
// script that quits at once, beside a bare program that only opens an SDL window with a GL
// context, clears it and swaps (this same program, started with --bare-window). Each side reports
// its own time from the start of main; the wall time from launch until that report, which also
// counts loading the program and its libraries, is shown beside it. The two are started in turns,
// so that a change in the machine's load falls on both. Runs under Xvfb (started here when DISPLAY
// is unset): GL is Mesa's software rasterizer.
//
//   startup_bench [--runs=N] [Google Benchmark flags]      N starts of each side (default 15)

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/engine/render/virtual_display.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The line both sides print; the game's log line starts the same way and goes on with the time its
// window first showed something: the loader's sky, before the loader itself is drawn.
constexpr std::string_view kFirstFrame = "first frame drawn after ";
constexpr std::string_view kWindowShown = "the window opened after ";

std::string selfPath;
int runs = 15;

// The floor: what any windowed GL program pays before it can show a picture.
int bareWindow() {
  const auto started = Clock::now();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window == nullptr) return 1;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) return 1;
  glClearColor(0.6f, 0.78f, 0.99f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
  std::printf("%.*s%lld ms\n", static_cast<int>(kFirstFrame.size()), kFirstFrame.data(), static_cast<long long>(ms));
  std::fflush(stdout);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

struct Start {
  double reportedMs = 0;  // from the program's own main
  double launchedMs = 0;  // from launching it
  double shownMs = 0;     // from main until the window first showed something
};

// Starts `argv`, reads its output until the first-frame line and waits for it to end.
std::optional<Start> timeStart(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const auto launched = Clock::now();
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (failed != 0) {
    close(out[0]);
    return std::nullopt;
  }
  std::optional<Start> start;
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<size_t>(n));
    if (start) continue;
    const size_t at = text.find(kFirstFrame);
    if (at == std::string::npos || text.find('\n', at) == std::string::npos) continue;
    start = Start{std::strtod(text.c_str() + at + kFirstFrame.size(), nullptr),
                  std::chrono::duration<double, std::milli>(Clock::now() - launched).count()};
    const size_t shown = text.find(kWindowShown, at);
    start->shownMs = shown == std::string::npos ? start->reportedMs
                                                : std::strtod(text.c_str() + shown + kWindowShown.size(), nullptr);
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return start;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void FirstFrame(benchmark::State& state) {
  korvalen::testing::VirtualDisplay display;
  if (!display.available()) {
    state.SkipWithError(display.reason().c_str());
    return;
  }
  const fs::path folder = fs::temp_directory_path() / ("korvalen-startup-bench-" + std::to_string(getpid()));
  fs::create_directories(folder);
  const fs::path script = folder / "quit.txt";
  std::ofstream(script) << "0 quit\n";
  const std::vector<std::string> game = {KORVALEN_GAME, "--data-dir", (folder / "data").string(), "--script",
                                         script.string()};
  const std::vector<std::string> bare = {selfPath, "--bare-window"};
  // Once unmeasured: the store is made, and files and compiled shaders are in their caches.
  if (!timeStart(game) || !timeStart(bare)) {
    state.SkipWithError("the game or the bare window did not report a first frame");
    fs::remove_all(folder);
    return;
  }
  std::vector<double> gameMs, bareMs, gameLaunchMs, bareLaunchMs, gameShownMs;
  for (auto _ : state) {
    const auto g = timeStart(game);
    const auto b = timeStart(bare);
    if (!g || !b) {
      state.SkipWithError("the game or the bare window did not report a first frame");
      break;
    }
    gameMs.push_back(g->reportedMs);
    bareMs.push_back(b->reportedMs);
    gameLaunchMs.push_back(g->launchedMs);
    gameShownMs.push_back(g->shownMs);
    bareLaunchMs.push_back(b->launchedMs);
    state.SetIterationTime(g->reportedMs / 1000.0);
  }
  fs::remove_all(folder);
  if (gameMs.empty()) return;
  const double gm = median(gameMs), bm = median(bareMs), gl = median(gameLaunchMs), bl = median(bareLaunchMs);
  const double gs = median(gameShownMs);
  state.counters["game_ms"] = gm;
  state.counters["bare_ms"] = bm;
  state.counters["ratio"] = gm / bm;
  state.counters["game_shown_ms"] = gs;
  state.counters["game_launch_ms"] = gl;
  state.counters["bare_launch_ms"] = bl;
  std::printf("\nFirst drawn frame, medians of %zu starts (budget 300 ms):\n", gameMs.size());
  std::printf("  from main    game %6.0f ms  bare window %6.0f ms  = %.2fx\n", gm, bm, gm / bm);
  std::printf("  from launch  game %6.0f ms  bare window %6.0f ms  = %.2fx\n", gl, bl, gl / bl);
  std::printf("  the game's window showed the loader's sky after %.0f ms = %.2fx the bare window\n", gs, gs / bm);
}

}  // namespace

int main(int argc, char** argv) {
  selfPath = fs::canonical("/proc/self/exe").string();
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--bare-window") return bareWindow();
    if (arg.starts_with("--runs=")) {
      runs = std::max(1, std::atoi(argv[i] + 7));
    } else {
      rest.push_back(argv[i]);
    }
  }
  int count = static_cast<int>(rest.size());
  benchmark::RegisterBenchmark("FirstFrame", FirstFrame)
      ->Iterations(runs)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&count, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
