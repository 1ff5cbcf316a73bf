#pragma once

#include <optional>
#include <string>
#include <vector>

namespace game {

// One placed object of a level: which template, under which scene object, and its pose.
// A string left absent is not written to the file, which is not the same as an empty one.
struct NesneVerileri {
  std::optional<std::string> isim{};         // template name, loaded as "Prefabs/" + isim
  std::optional<std::string> ebeveyn{};      // name of the scene object it goes under
  float pozX = 0, pozY = 0, pozZ = 0;        // world position
  float rotX = 0, rotY = 0, rotZ = 0;        // world Euler angles in degrees
  float SkalaX = 0, SkalaY = 0, SkalaZ = 0;  // scale relative to the parent

  bool operator==(const NesneVerileri&) const = default;
};

// A whole level: its records in file order.
struct BolumNesnesiKapsul {
  std::vector<NesneVerileri> bolumNesneleriListesi;
};

}  // namespace game
