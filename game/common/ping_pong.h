#pragma once

#include <cmath>

namespace game {

// A value that rises from 0 to `uzunluk` as `deger` goes from 0 to `uzunluk`, falls back to 0 by
// 2 × `uzunluk`, and repeats; lifts and moving props swing with it. A length of 0 or less stands still.
inline float PingPong(float deger, float uzunluk) {
  if (!(uzunluk > 0)) return 0;
  const float iki = 2 * uzunluk;
  float m = std::fmod(deger, iki);
  if (m < 0) m += iki;
  return uzunluk - std::abs(m - uzunluk);
}

}  // namespace game
