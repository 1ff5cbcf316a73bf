#include "apps/korvalen-tools/solver/search.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <fmt/format.h>

#include "game/common/bolum_turleri.h"

namespace solver {
namespace {

// The game scene opens about 2.5 s into a run; a chef stands on his start by 3 s.
constexpr double kFirstLook = 4.0;
// Touches begin once the loader's overlay is half gone (about 3.85 s): until then it keeps them
// from the level.
constexpr double kFirstTouch = 3.9;
// How long a play goes on after its last touch when the chef does not stand again.
constexpr double kAfterLastTouch = 4.0;
// Touches a frame apart would be read as one.
constexpr double kGap = 2.0 / kFps;

struct Node {
  std::vector<Touch> touches;
  PlayResult result;
};

double lastUp(const Node& n) { return n.touches.empty() ? 0.0 : n.touches.back().up; }

// Higher is better: monster hits first, then the ground reached, then the chef's own place, and
// sooner rather than later.
double score(const Node& n) {
  const PlayResult& r = n.result;
  return r.bossHits * 1000.0 + r.ground + 0.1 * r.reach - 0.05 * r.end;
}

class Draw {
 public:
  explicit Draw(std::uint64_t seed) : random_(seed) {}
  double between(double a, double b) { return a + (b - a) * std::uniform_real_distribution<double>(0, 1)(random_); }
  bool chance(double p) { return between(0, 1) < p; }

 private:
  std::mt19937_64 random_;
};

// A play extended by one touch, and perhaps a flip after it.
// In a boss arena the monster is only hit by flips, so nearly every touch there is followed by one.
Node extend(const Node& n, Draw& draw, double flipChance) {
  Node child;
  child.touches = n.touches;
  if (n.result.throwPanel >= 0) {
    const double at = scriptTime(std::max(n.result.throwPanel + draw.between(0.1, 1.5), lastUp(n) + kGap));
    child.touches.push_back({at, at, true});
    return child;
  }
  const double base = n.result.settled >= 0 ? n.result.settled : lastUp(n);
  const double wait = draw.chance(0.7) ? draw.between(0.02, 0.45) : draw.between(0.45, 1.5);
  const double down = scriptTime(std::max(base + wait, lastUp(n) + kGap));
  // A quick tap grows a knife of one or two pieces: a low hop, under whatever turns overhead.
  const double pick = draw.between(0, 1);
  const double hold = pick < 0.15  ? draw.between(0.01, 0.05)
                      : pick < 0.6 ? draw.between(0.05, 0.45)
                      : pick < 0.9 ? draw.between(0.45, 0.9)
                                   : draw.between(0.9, 1.6);
  const double up = scriptTime(down + std::max(hold, kGap));
  child.touches.push_back({down, up});
  if (draw.chance(flipChance)) {
    const double tap = scriptTime(up + std::max(draw.between(0.05, 0.4), kGap));
    child.touches.push_back({tap, scriptTime(tap + std::max(draw.between(0.03, 0.12), kGap))});
  }
  return child;
}

Trial trialOf(const Node& n, int level) { return {level, n.touches, lastUp(n) + kAfterLastTouch}; }

}  // namespace

SearchReport solve(TrialRunner& runner, const SearchSettings& s, const std::function<void(std::string_view)>& note) {
  SearchReport report;
  Draw draw(s.seed * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(s.level));

  const double flipChance = game::standartBolumTuru(s.level) == game::BolumTurleri::Boss ? 0.85 : 0.35;
  Node root;
  {
    const Trial t{s.level, {}, kFirstLook};
    const auto results = runner.run(std::span(&t, 1));
    root.result = results.front();
    ++report.plays;
    report.frames += root.result.frames;
  }
  if (root.result.outcome == Outcome::Broken) {
    report.why = "the level cannot be played: " + root.result.message;
    return report;
  }
  // Standing still the chef is not yet on his start: look again from where the loader left him.
  if (root.result.settled < 0) root.result.settled = kFirstLook - 0.4;
  root.result.settled = std::max(root.result.settled, kFirstTouch);

  // Each round's beam; a round that leaves nothing alive goes back to the one before it.
  std::vector<std::vector<Node>> beams{{root}};
  std::vector<int> tries{0};
  report.result = root.result;
  double best = score(root);
  constexpr int kTriesPerRound = 4;
  while (report.plays < s.budget) {
    if (beams.empty()) {
      report.why = "every play dies: no touches found that pass the course";
      return report;
    }
    const std::vector<Node>& beam = beams.back();
    const int widen = 1 << std::min(tries.back(), 2);
    std::vector<Node> children;
    std::vector<Trial> trials;
    for (const Node& n : beam) {
      for (int k = 0; k < s.branching * widen; ++k) {
        children.push_back(extend(n, draw, flipChance));
        trials.push_back(trialOf(children.back(), s.level));
      }
    }
    const auto results = runner.run(trials);
    ++report.rounds;
    report.plays += static_cast<int>(results.size());
    std::vector<Node> alive;
    const Node* won = nullptr;
    for (size_t i = 0; i < results.size(); ++i) {
      children[i].result = results[i];
      report.frames += results[i].frames;
      const Outcome o = results[i].outcome;
      if (o == Outcome::Crashed) {
        if (report.crashes++ == 0) report.crash = results[i].message;
        continue;
      }
      if (o == Outcome::Broken) {
        report.why = "a play broke: " + results[i].message;
        return report;
      }
      if (o == Outcome::Won && (!won || results[i].end < won->result.end)) won = &children[i];
      if (o == Outcome::Unfinished) alive.push_back(children[i]);
    }
    if (won) {
      report.solved = true;
      report.touches = won->touches;
      report.result = won->result;
      return report;
    }
    std::sort(alive.begin(), alive.end(), [](const Node& a, const Node& b) { return score(a) > score(b); });
    // Keep the best, but no more than two that stand on the same ground, so that the beam does not
    // follow one road only.
    std::vector<Node> next;
    std::vector<float> grounds;
    for (Node& n : alive) {
      if (static_cast<int>(next.size()) == s.beam) break;
      const int same = static_cast<int>(
          std::count_if(grounds.begin(), grounds.end(), [&](float g) { return std::abs(g - n.result.ground) < 0.5f; }));
      if (same >= 2) continue;
      grounds.push_back(n.result.ground);
      next.push_back(std::move(n));
    }
    if (!next.empty() && score(next.front()) > best) {
      best = score(next.front());
      report.result = next.front().result;
    }
    if (note) {
      note(fmt::format("round {}: {} plays, {} alive, best ground {:.1f}, depth {}", report.rounds, results.size(),
                       alive.size(), next.empty() ? 0.0f : next.front().result.ground, beams.size()));
    }
    if (next.empty()) {
      // The start itself is never given up: only the budget ends the search there.
      if (++tries.back() >= kTriesPerRound && beams.size() > 1) {
        beams.pop_back();
        tries.pop_back();
        if (!tries.empty()) ++tries.back();
      }
      continue;
    }
    beams.push_back(std::move(next));
    tries.push_back(0);
  }
  report.why = fmt::format("no script found within {} plays (the best reached {:.1f} along the course)", s.budget,
                           report.result.ground);
  return report;
}

std::vector<Touch> randomRhythm(std::uint32_t seed, double until) {
  std::mt19937 random(seed);
  auto between = [&random](double a, double b) { return a + (b - a) * (static_cast<double>(random()) / 4294967296.0); };
  std::vector<Touch> touches;
  for (double t = 3.0; t < until;) {
    const double hold = between(0, 1) < 0.8 ? between(0.03, 0.6) : between(0.6, 3.0);
    touches.push_back({scriptTime(t), scriptTime(t + hold)});
    t += hold + between(0.05, 2.5);
  }
  return touches;
}

}  // namespace solver
