#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/common/bolum_turleri.h"
#include "game/levels/level_records.h"

namespace engine {
class Resources;
class World;
}  // namespace engine

namespace game {

// What a level file says against what it is placed into: the templates of the resource store and
// the objects of the game scene. The game checks a level against its scene before placing it and
// `level check` against the same scene built without starting it, so the two refuse the same files.
struct LevelFindings {
  std::vector<std::string> problems;  // the level cannot be placed as written: the game refuses it
  std::vector<std::string> warnings;  // it can, though probably not as meant
  std::optional<size_t> finish;       // the record of the last finish platform

  bool ok() const { return problems.empty(); }
};

// The farthest any course reaches from the origin, and the largest scale of a placed object: past
// these a body no longer simulates (the chef never lands and never dies).
inline constexpr float kFarthestPlacement = 100000;
inline constexpr float kLargestScale = 1000;

// `type`, when known, decides whether the level must end on a finish platform (a boss arena need
// not); `source` names the level in messages.
LevelFindings validateLevel(std::span<const NesneVerileri> records, const engine::Resources& resources,
                            const engine::World& scene, std::optional<BolumTurleri> type, std::string_view source);

}  // namespace game
