// Loading, resetting and playing the largest shipped level laid end to end 1, 4 and 16 times,
// through the game's own reset, load and frame in the game scene, beside bare Bullet adding,
// removing and stepping the same bodies, as a Bullet user does.
//
// Load: the level's objects are placed from their records and the physics world is asked for its
// pairs (which is where bodies still waiting to enter it must be in it). Reset: the game's reset,
// which takes every object of the level away, and the same question. The frame that releases the
// removed objects is not timed. Bare Bullet adds and removes the bodies one by one. The played
// reset is the same reset in the play scene, with the host's parts: what the game itself pays.
//
// Frame: the level is rebuilt in place (its replay), the chef lands at the start, grows the knife
// and lets it go; the frames of the two seconds from the release on are timed, the chef and knife
// toppling forward on the hinge with a flip on the way, everything else standing or asleep; the
// figure is their mean. Bare Bullet steps the bodies as they stood at the release, in the same
// steps per frame, moving what the game's code moved; in it, what does not move sleeps, still
// triggers included: the floor a host can reach.
//
// After the table: each host time over the bare time of the same bodies, and each size's time
// over the 1x time times the size (1.00 is linear).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include "bench/bare_bullet.h"
#include "bench/game_scene.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTimedFrames = 120;
constexpr float kGap = 40.0f;  // between the finish of one copy and the start of the next
constexpr double kFrame = 1.0 / 60;

// The level's records, then copies of them further along the course.
std::vector<game::NesneVerileri> tiled(const std::vector<game::NesneVerileri>& records, int copies) {
  float length = 0;
  for (const auto& r : records) length = std::max(length, r.pozX);
  std::vector<game::NesneVerileri> out;
  for (int c = 0; c < copies; ++c) {
    for (game::NesneVerileri r : records) {
      r.pozX += static_cast<float>(c) * (length + kGap);
      out.push_back(std::move(r));
    }
  }
  return out;
}

// The game scene at the largest shipped level, its records laid end to end `copies` times.
struct GameScene : bench::GameScene {
  explicit GameScene(int copies) : bench::GameScene(bench::largestLevel(), true) {
    spdlog::set_level(spdlog::level::err);  // the copies' finish platforms are warned about
    if (!ok()) return;
    records = tiled(controller->nesneler, copies);
    reset();
    world->frame(kFrame);
    load();
    world->frame(kFrame);
  }

  engine::physics::PhysicsWorld& physics() { return physicsSystem->physics(); }
  void load() {
    controller->nesneler = records;
    controller->NesneleriOlustur();
    benchmark::DoNotOptimize(physics().pairCount());
  }
  void reset() {
    controller->Sifirla();
    benchmark::DoNotOptimize(physics().pairCount());
  }

  std::vector<game::NesneVerileri> records;
};

// The game scene at the largest shipped level with the host's engine parts, its records laid end
// to end `copies` times, the course rebuilt in place before each play.
struct PlayedLevel {
  explicit PlayedLevel(int copies) : scene(bench::largestLevel()) {
    spdlog::set_level(spdlog::level::err);
    scene.frame();  // the level starts: its records are read
    if (scene.controller()) records = tiled(scene.controller()->nesneler, copies);
  }

  // Rebuilds the course and plays up to the knife's release; false unless all went as planned.
  bool toRelease() {
    game::BolumlerYonetimi* controller = scene.controller();
    if (!controller || scene.halted()) return false;
    controller->nesneler = records;
    controller->BolumuYenidenOlustur(false);
    play = std::make_unique<bench::Play>(scene);
    return play->toRelease();
  }

  bench::PlayScene scene;
  std::vector<game::NesneVerileri> records;
  std::unique_ptr<bench::Play> play;
};

void counters(benchmark::State& state, std::size_t objects, std::size_t bodies) {
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["bodies"] = static_cast<double>(bodies);
}
void counters(benchmark::State& state, GameScene& scene, std::size_t bodies) {
  counters(state, scene.records.size(), bodies);
}

// An iteration's time is its whole run of frames, so that a brief run plays one; frame_us is the
// mean per frame.
void frameCounters(benchmark::State& state, const PlayedLevel& level, std::size_t bodies, double seconds) {
  counters(state, level.records.size(), bodies);
  state.counters["frame_us"] = benchmark::Counter(seconds * 1e6 / kTimedFrames, benchmark::Counter::kAvgIterations);
}

void hostFrame(benchmark::State& state) {
  PlayedLevel level(static_cast<int>(state.range(0)));
  std::size_t bodies = 0;
  double seconds = 0;
  for (auto _ : state) {
    if (!level.toRelease()) return state.SkipWithError("the chef is not riding a released knife");
    bodies = bench::bodiesOf(level.scene.world(), level.scene.physics()).size();
    const auto start = Clock::now();
    for (int i = 0; i < kTimedFrames; ++i) level.play->frame();
    const double window = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(window);
    seconds += window;
  }
  frameCounters(state, level, bodies, seconds);
}

// The game's frames are played and recorded once; each iteration replays them in a fresh bare
// world.
void bareFrame(benchmark::State& state) {
  PlayedLevel level(static_cast<int>(state.range(0)));
  if (!level.toRelease()) return state.SkipWithError("the chef is not riding a released knife");
  const bench::Replay replay(level.scene.world(), level.scene.physics(), kTimedFrames,
                             [&] { return level.play->frame(); });
  double seconds = 0;
  for (auto _ : state) {
    bench::BareBullet bare(level.scene.physics());
    replay.fill(bare);
    double window = 0;
    replay.play(bare, bench::PlayScene::kStep, [&](std::size_t, double s) { window += s; });
    state.SetIterationTime(window);
    seconds += window;
  }
  frameCounters(state, level, replay.bodies().size(), seconds);
}

void hostLoad(benchmark::State& state) {
  GameScene scene(static_cast<int>(state.range(0)));
  if (!scene.ok()) return state.SkipWithError("the game scene did not start");
  for (auto _ : state) {
    state.PauseTiming();
    scene.reset();
    scene.world->frame(kFrame);  // the reset's removals go at the end of a frame
    state.ResumeTiming();
    scene.load();
  }
  counters(state, scene, bench::bodiesOf(*scene.world, scene.physics()).size());
}

void hostReset(benchmark::State& state) {
  GameScene scene(static_cast<int>(state.range(0)));
  if (!scene.ok()) return state.SkipWithError("the game scene did not start");
  const std::size_t bodies = bench::bodiesOf(*scene.world, scene.physics()).size();
  for (auto _ : state) {
    scene.reset();
    state.PauseTiming();
    scene.world->frame(kFrame);
    scene.load();
    state.ResumeTiming();
  }
  counters(state, scene, bodies);
}

// The same reset in the play scene, where the host's parts hear every object go: the render scene
// lets go of every box the level drew.
void playedReset(benchmark::State& state) {
  PlayedLevel level(static_cast<int>(state.range(0)));
  game::BolumlerYonetimi* controller = level.scene.controller();
  if (!controller || level.scene.halted()) return state.SkipWithError("the play scene did not start");
  controller->Sifirla();  // the level the scene opened with goes first
  level.scene.frame();
  std::size_t bodies = 0;
  for (auto _ : state) {
    state.PauseTiming();
    controller->nesneler = level.records;
    controller->NesneleriOlustur();
    level.scene.frame();
    if (bodies == 0) bodies = bench::bodiesOf(level.scene.world(), level.scene.physics()).size();
    state.ResumeTiming();
    controller->Sifirla();
    benchmark::DoNotOptimize(level.scene.physics().pairCount());
    state.PauseTiming();
    level.scene.frame();
    state.ResumeTiming();
  }
  counters(state, level.records.size(), bodies);
}

void bareLoad(benchmark::State& state) {
  GameScene scene(static_cast<int>(state.range(0)));
  if (!scene.ok()) return state.SkipWithError("the game scene did not start");
  const std::vector<bench::BodyShape> bodies = bench::bodiesOf(*scene.world, scene.physics());
  bench::BareBullet bare(scene.physics());
  for (auto _ : state) {
    bare.add(bodies);
    benchmark::DoNotOptimize(bare.pairs());
    state.PauseTiming();
    bare.remove();
    state.ResumeTiming();
  }
  counters(state, scene, bodies.size());
}

void bareReset(benchmark::State& state) {
  GameScene scene(static_cast<int>(state.range(0)));
  if (!scene.ok()) return state.SkipWithError("the game scene did not start");
  const std::vector<bench::BodyShape> bodies = bench::bodiesOf(*scene.world, scene.physics());
  bench::BareBullet bare(scene.physics());
  for (auto _ : state) {
    state.PauseTiming();
    bare.add(bodies);
    state.ResumeTiming();
    bare.remove();
    benchmark::DoNotOptimize(bare.pairs());
  }
  counters(state, scene, bodies.size());
}

// Prints, after the usual table, host over bare for each size, and how each size's time grows
// against the 1x time of the same side.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration && run.aggregate_name != "mean") continue;
      const std::string name = run.run_name.function_name + "/" + run.run_name.args;
      times_[name] = run.GetAdjustedRealTime();
      if (const auto frame = run.counters.find("frame_us"); frame != run.counters.end()) frames_[name] = frame->second;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nFrame, mean per frame:\n");
    for (int copies : kCopies)
      if (auto host = find(frames_, "Frame", "Host", copies), bare = find(frames_, "Frame", "Bare", copies);
          host && bare)
        std::printf("  %2dx  host %8.1f us  bare %8.1f us\n", copies, *host, *bare);
    std::printf("\nHost over bare Bullet, same bodies:\n");
    for (const char* work : {"Load", "Reset", "Frame"})
      for (int copies : kCopies)
        if (auto host = find(times_, work, "Host", copies), bare = find(times_, work, "Bare", copies); host && bare)
          std::printf("  %-6s %2dx  %6.2fx\n", work, copies, *host / *bare);
    std::printf("\nTime over the 1x time times the copies (1.00: linear):\n");
    for (const char* work : {"Load", "Reset", "Frame"})
      for (const char* side : {"Host", "Bare", "Played"})
        for (int copies : kCopies)
          if (auto t = find(times_, work, side, copies), one = find(times_, work, side, 1); t && one && copies > 1)
            std::printf("  %-6s %-5s %2dx  %6.2f\n", work, side, copies, *t / (*one * copies));
  }

  static constexpr int kCopies[] = {1, 4, 16};

 private:
  using Figures = std::map<std::string, double>;
  static const double* find(const Figures& figures, const char* work, const char* side, int copies) {
    const auto it = figures.find(std::string(work) + "/" + side + "/" + std::to_string(copies));
    return it == figures.end() ? nullptr : &it->second;
  }
  Figures times_, frames_;
};

}  // namespace

int main(int argc, char** argv) {
  for (int copies : RatioReporter::kCopies) {
    for (auto [name, run] :
         {std::pair{"Load/Host", &hostLoad}, std::pair{"Load/Bare", &bareLoad}, std::pair{"Reset/Host", &hostReset},
          std::pair{"Reset/Bare", &bareReset}, std::pair{"Reset/Played", &playedReset}})
      benchmark::RegisterBenchmark(name, run)->Arg(copies)->Unit(benchmark::kMillisecond);
    for (auto [name, run] : {std::pair{"Frame/Host", &hostFrame}, std::pair{"Frame/Bare", &bareFrame}})
      benchmark::RegisterBenchmark(name, run)->Arg(copies)->UseManualTime()->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}
