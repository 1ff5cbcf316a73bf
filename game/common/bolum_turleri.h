#pragma once

#include <string_view>

namespace game {

// The three kinds of level; the level controller and both generators use the same values.
enum class BolumTurleri { Normal = 0, Boss = 1, Bonus = 2 };

constexpr std::string_view adi(BolumTurleri tur) {
  switch (tur) {
    case BolumTurleri::Boss: return "Boss";
    case BolumTurleri::Bonus: return "Bonus";
    case BolumTurleri::Normal: break;
  }
  return "Normal";
}

}  // namespace game
