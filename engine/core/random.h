#pragma once

#include <cstdint>

namespace engine {

// The one random source of a run. R(a, b) draws a whole number in [a, b); U(a, b) a real number in
// [a, b]. The generator is specified bit for bit (SplitMix64 seeding, xoshiro256**), so a seed gives
// the same draws on every platform and compiler.
class Random {
 public:
  explicit Random(uint64_t seed = 1) { reseed(seed); }

  void reseed(uint64_t seed);
  uint64_t next();

  int R(int from, int toExcluded);
  float U(float from, float to);

 private:
  uint64_t s_[4]{};
};

}  // namespace engine
