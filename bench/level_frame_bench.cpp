// A headless frame of level 1 during play, through the host's own pieces (world, scene load, the
// engine's systems, the game's classes), beside bare Bullet stepping the same bodies.
//
// Each iteration opens the game scene afresh, holds a touch until the knife has grown and lets it
// go; from there on (not timed before) it times every frame of two seconds of play, with a flip
// on the way. The bare side plays the same once, reading the physics world's bodies as they stand
// at the release (boxes, masses, motion, velocities, sleep, layers) and recording the physics
// steps the game took in each frame and what its code moved; each iteration puts the bodies into
// a fresh plain btDiscreteDynamicsWorld and replays exactly those steps and moves. There, what
// does not move sleeps, still triggers included: the floor a host can reach. Figures are per
// frame: the median and the mean.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/bare_bullet.h"
#include "bench/game_scene.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTimedFrames = 120;

// Per-frame times of every timed frame of a run, and what the scene held.
struct Frames {
  std::vector<double> seconds;
  double bodies = 0, moving = 0, awake = 0, steps = 0;

  double median() {
    if (seconds.empty()) return 0;
    auto mid = seconds.begin() + static_cast<std::ptrdiff_t>(seconds.size() / 2);
    std::nth_element(seconds.begin(), mid, seconds.end());
    return *mid;
  }
  void report(benchmark::State& state, int iterations) {
    double total = 0;
    for (double s : seconds) total += s;
    state.counters["frame_median_us"] = median() * 1e6;
    state.counters["frame_mean_us"] = total / static_cast<double>(seconds.size()) * 1e6;
    state.counters["bodies"] = bodies / iterations;
    state.counters["moving"] = moving / iterations;
    state.counters["awake"] = awake / iterations;
    state.counters["steps"] = steps / iterations;
  }
};

void census(Frames& frames, const bench::BareBullet& bare) {
  frames.bodies += static_cast<double>(bare.objects());
  frames.moving += static_cast<double>(bare.moving());
  frames.awake += static_cast<double>(bare.awake());
}

void LevelFrame(benchmark::State& state) {
  Frames frames;
  int iterations = 0;
  for (auto _ : state) {
    bench::PlayScene scene(1);
    bench::Play play(scene);
    if (!play.toRelease()) return state.SkipWithError("the chef is not riding a released knife");
    {
      bench::BareBullet copy(scene.physics());
      copy.add(bench::bodiesOf(scene.world(), scene.physics()));
      census(frames, copy);
    }
    double window = 0;
    for (int i = 0; i < kTimedFrames; ++i) {
      const auto start = Clock::now();
      frames.steps += play.frame();
      const double s = std::chrono::duration<double>(Clock::now() - start).count();
      frames.seconds.push_back(s);
      window += s;
    }
    state.SetIterationTime(window);
    ++iterations;
  }
  frames.report(state, iterations);
}

// The game's frames are played and recorded once; each iteration replays them in a fresh bare
// world.
void BareFrame(benchmark::State& state) {
  bench::PlayScene scene(1);
  bench::Play play(scene);
  if (!play.toRelease()) return state.SkipWithError("the chef is not riding a released knife");
  const bench::Replay replay(scene.world(), scene.physics(), kTimedFrames, [&] { return play.frame(); });
  Frames frames;
  int iterations = 0;
  for (auto _ : state) {
    bench::BareBullet bare(scene.physics());
    replay.fill(bare);
    census(frames, bare);
    double window = 0;
    replay.play(bare, bench::PlayScene::kStep, [&](std::size_t i, double s) {
      frames.seconds.push_back(s);
      frames.steps += replay.steps(i);
      window += s;
    });
    state.SetIterationTime(window);
    ++iterations;
  }
  frames.report(state, iterations);
}

// Prints, after the usual table, the level frame over the bare Bullet frame.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const auto median = run.counters.find("frame_median_us"), mean = run.counters.find("frame_mean_us");
      if (median == run.counters.end() || mean == run.counters.end()) continue;
      // Under --benchmark_report_aggregates_only only the aggregates arrive: their median stands in.
      const bool single = run.run_type == Run::RT_Iteration;
      if (!single && run.aggregate_name != "median") continue;
      auto& row = (single ? rows_ : medianRows_)[run.run_name.function_name];
      row.median.push_back(median->second);
      row.mean.push_back(mean->second);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto& rows = rows_.empty() ? medianRows_ : rows_;
    const auto game = rows.find("LevelFrame"), bare = rows.find("BareFrame");
    if (game == rows.end() || bare == rows.end()) return;
    const double gm = mid(game->second.median), bm = mid(bare->second.median);
    const double ga = mid(game->second.mean), ba = mid(bare->second.mean);
    std::printf("\nLevel 1 frame, game and host over bare Bullet stepping the same bodies:\n");
    std::printf("  median per frame  %8.1f us  over %8.1f us  = %.2fx\n", gm, bm, gm / bm);
    std::printf("  mean per frame    %8.1f us  over %8.1f us  = %.2fx\n", ga, ba, ga / ba);
  }

 private:
  struct Row {
    std::vector<double> median, mean;
  };
  static double mid(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
  }
  std::map<std::string, Row> rows_, medianRows_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("BareFrame", BareFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("LevelFrame", LevelFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}
