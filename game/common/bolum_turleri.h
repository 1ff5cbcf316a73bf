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

// The standard rule from level number to type: boss at 4 and 9, bonus at 15; from 21 on the
// pattern repeats every 18 levels with boss at 21 + 18k and 27 + 18k, bonus at 15 + 18k.
constexpr BolumTurleri standartBolumTuru(int blm) {
  if (blm <= 20) {
    if (blm == 4 || blm == 9) return BolumTurleri::Boss;
    if (blm == 15) return BolumTurleri::Bonus;
    return BolumTurleri::Normal;
  }
  if ((blm - 21) % 18 == 0 || (blm - 27) % 18 == 0) return BolumTurleri::Boss;
  if ((blm - 15) % 18 == 0) return BolumTurleri::Bonus;
  return BolumTurleri::Normal;
}

// The alternative level set: normal up to level 4, boss levels from 5 on.
constexpr BolumTurleri videoBolumTuru(int blm) { return blm > 4 ? BolumTurleri::Boss : BolumTurleri::Normal; }

}  // namespace game
