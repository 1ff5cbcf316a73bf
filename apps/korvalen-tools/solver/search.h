#pragma once

// The search for a touch script that finishes a level: a beam of the most advanced plays so far,
// each extended by a few random touches (a wait after the chef stands, a hold that sets the
// knife's height, now and then a tap that flips him) and played again from the start, until one
// ends in the win panel or the budget of plays is spent.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/korvalen-tools/solver/headless_play.h"
#include "apps/korvalen-tools/solver/touches.h"
#include "apps/korvalen-tools/solver/trials.h"

namespace solver {

struct SearchSettings {
  int level = 1;
  std::uint64_t seed = 1;  // the search's own draws; the same seed finds the same script
  int budget = 6000;       // plays at most
  int beam = 3;            // plays kept each round
  int branching = 5;       // new touches tried on each kept play
};

struct SearchReport {
  bool solved = false;
  std::vector<Touch> touches;  // the script that won, when solved
  PlayResult result;           // its play, or the best one seen
  int plays = 0;
  int rounds = 0;
  std::uint64_t frames = 0;
  std::string why;    // when not solved
  int crashes = 0;    // plays in which the game itself crashed; they count as lost
  std::string crash;  // the first of them, to play again
};

// `note` hears a line per round.
SearchReport solve(TrialRunner& runner, const SearchSettings& settings,
                   const std::function<void(std::string_view)>& note = {});

// Random rhythms as a careless player taps (the soak's: mostly short taps, now and then a finger
// held long), from the opening of the game scene on.
std::vector<Touch> randomRhythm(std::uint32_t seed, double until);

}  // namespace solver
