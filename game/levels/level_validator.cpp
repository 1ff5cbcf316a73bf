#include "game/levels/level_validator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <typeindex>

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/render/scene/render_components.h"
#include "engine/scene/resources.h"
#include "game/levels/platform.h"

namespace game {

namespace {

// A finish platform carries a platform piece marked as the finish, on its root or on the root of
// the template that root nests.
bool isFinishPlatform(const engine::Template& t) {
  for (const engine::TemplateNode* node = &t.root(); node;
       node = node->nestedTemplate ? &node->nestedTemplate->root() : nullptr) {
    for (const auto& component : node->components) {
      if (component.type->type != std::type_index(typeid(Platform))) continue;
      for (const auto& [field, value] : component.fields) {
        if (field->name == "bitisMi" && value == true) return true;
      }
    }
  }
  return false;
}

// Objects of a level are named as their template's root, without the folder it is kept in.
std::string_view placedName(std::string_view isim) { return isim.substr(isim.rfind('/') + 1); }

// Skies are switched off and on at every start and replay, so nothing of a level may hang on one.
bool onASky(const engine::GameObject& object) {
  for (const engine::GameObject* o = &object; o; o = o->parent()) {
    if (o->getComponent<engine::render::SkyDome>()) return true;
  }
  return false;
}

std::string parentProblem(const engine::World& scene, const std::string& name) {
  const engine::GameObject* inactive = nullptr;
  for (const auto& o : scene.objects()) {
    if (o->destroyed() || o->name() != name) continue;
    if (onASky(*o)) return fmt::format("\"{}\" is on a sky, which each start switches off or on", name);
    if (o->activeInHierarchy()) return {};
    inactive = o.get();
  }
  if (inactive) return fmt::format("\"{}\" is inactive, so nothing can be put under it", name);
  return fmt::format("no object named \"{}\" to put it under", name);
}

std::string triple(float x, float y, float z) { return fmt::format("({}, {}, {})", x, y, z); }

bool within(float limit, std::initializer_list<float> values) {
  return std::all_of(values.begin(), values.end(), [&](float v) { return std::isfinite(v) && std::fabs(v) <= limit; });
}

}  // namespace

LevelFindings validateLevel(std::span<const NesneVerileri> records, const engine::Resources& resources,
                            const engine::World& scene, std::optional<BolumTurleri> type, std::string_view source) {
  LevelFindings found;
  std::set<std::string_view, std::less<>> placedSoFar;
  std::map<std::string, std::string, std::less<>> parentVerdicts;  // parent name: its problem, or empty
  for (size_t i = 0; i < records.size(); ++i) {
    const NesneVerileri& r = records[i];
    const std::string who = fmt::format("{}: object {} ({})", source, i + 1, r.isim.value_or("no name"));
    const auto problem = [&](std::string_view what) { found.problems.push_back(fmt::format("{} {}", who, what)); };

    if (!r.isim) {
      problem("names no template");
    } else if (const engine::Template* t = resources.findTemplate(*r.isim); !t) {
      problem(fmt::format("has no template \"Prefabs/{}\"", *r.isim));
    } else if (isFinishPlatform(*t)) {
      found.finish = i;
    }

    if (!r.ebeveyn) {
      problem("names no parent");
    } else if (!placedSoFar.contains(*r.ebeveyn)) {
      // Not one placed by an earlier record, so an object of the scene; most records share one.
      auto verdict = parentVerdicts.find(*r.ebeveyn);
      if (verdict == parentVerdicts.end()) {
        verdict = parentVerdicts.emplace(*r.ebeveyn, parentProblem(scene, *r.ebeveyn)).first;
      }
      if (!verdict->second.empty()) problem(fmt::format("has its parent wrong: {}", verdict->second));
    }
    if (r.isim) placedSoFar.insert(placedName(*r.isim));

    if (!within(kFarthestPlacement, {r.pozX, r.pozY, r.pozZ})) {
      problem(fmt::format("is placed at {}, beyond any course (at most {} from the origin on each axis)",
                          triple(r.pozX, r.pozY, r.pozZ), kFarthestPlacement));
    }
    if (!within(std::numeric_limits<float>::max(), {r.rotX, r.rotY, r.rotZ})) {
      problem(fmt::format("is turned by {}, which is no angle", triple(r.rotX, r.rotY, r.rotZ)));
    }
    if (!within(kLargestScale, {r.SkalaX, r.SkalaY, r.SkalaZ})) {
      problem(fmt::format("is scaled by {}, beyond any course (at most {} on each axis)",
                          triple(r.SkalaX, r.SkalaY, r.SkalaZ), kLargestScale));
    } else if (r.SkalaX == 0 || r.SkalaY == 0 || r.SkalaZ == 0) {
      found.warnings.push_back(fmt::format("{} has a scale of 0 and will not show", who));
    }
  }

  const bool needsFinish = type && *type != BolumTurleri::Boss;
  if (found.finish && *found.finish + 1 != records.size()) {
    // The last object placed becomes the floor manager's finish object.
    found.warnings.push_back(fmt::format("{}: the finish platform {} is object {}, not the last one", source,
                                         *records[*found.finish].isim, *found.finish + 1));
  } else if (!found.finish && needsFinish) {
    found.problems.push_back(fmt::format("{}: a {} level needs a finish platform and has none", source, adi(*type)));
  }
  return found;
}

}  // namespace game
