/*
 * Expands one seed into four words of state, which next() steps once per draw. R and U both draw
 * through next(), so adding or reordering calls changes the values that later calls get.
 */
#include "engine/core/random.h"

namespace engine {
namespace {

uint64_t splitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Random::reseed(uint64_t seed) {
  // splitMix advances seed by reference, so each word gets a different value.
  for (auto& s : s_) s = splitMix(seed);
}

uint64_t Random::next() {
  const uint64_t result = rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

int Random::R(int from, int toExcluded) {
  // An empty or reversed range returns from without using up a draw.
  if (toExcluded <= from) return from;
  // Widening before the subtraction keeps ranges wider than INT_MAX from overflowing.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(toExcluded) - from);
  // Rejection keeps the draw unbiased for spans that do not divide 2^64.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t v = next();
  while (v >= limit) v = next();
  return static_cast<int>(from + static_cast<int64_t>(v % span));
}

float Random::U(float from, float to) {
  // 24 random bits over 2^24 - 1 steps reach both ends exactly.
  const double unit = static_cast<double>(next() >> 40) / static_cast<double>((1u << 24) - 1);
  return static_cast<float>(from + (static_cast<double>(to) - from) * unit);
}

}  // namespace engine
