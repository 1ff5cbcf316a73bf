/*
 * Generates levels of one kind over a range of numbers. The options are checked first, then the
 * settings, templates and animations are loaded into one world that the whole run shares. For each
 * number of the wanted kind, fieldsFor merges its settings and the matching generator writes its
 * files. Usage mistakes return 2 with the usage text; exceptions raised after that are reported
 * and return 1.
 */
#include "apps/korvalen-tools/generate_command.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/anim/animation_library.h"
#include "engine/core/world.h"
#include "engine/scene/resources.h"
#include "engine/types/engine_types.h"
#include "game/game_types.h"
#include "game/levels/boss_ve_bonus_olusturucu.h"
#include "game/levels/level_file.h"
#include "game/levels/otomatik_bolum_olusturucu.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int exitFailed = 1;
constexpr int exitUsage = 2;

constexpr std::string_view usage =
    "usage: korvalen-tools level generate normal|special --from N --to M --seed S [--out DIR]\n"
    "                                     [--content DIR] [--settings FILE]\n";

int usageError(std::ostream& err, std::string_view message) {
  err << "level generate: " << message << "\n" << usage;
  return exitUsage;
}

// The whole text must be the number: "12" gives 12, while "12x", an empty text or a value too
// large for T gives nothing.
template <class T>
std::optional<T> number(std::string_view text) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The fields a level of the kind is generated with: the kind's shared fields, then those of the
// range holding the number. A range's "ayarlar" adds to the shared settings key by key.
json fieldsFor(const json& kind, int level) {
  // Works on a copy, so one level's overrides do not leak into the next.
  json fields = kind.value("alanlar", json::object());
  for (const json& range : kind.value("araliklar", json::array())) {
    // Both ends belong to the range, and the first range that holds the level wins, so order
    // matters where ranges overlap.
    if (level < range.at("ilk").get<int>() || level > range.at("son").get<int>()) continue;
    // A merge patch goes into nested objects but replaces arrays whole, and a null removes its
    // key. Shared {"ayarlar": {"a": 1, "b": 2}} patched with {"ayarlar": {"b": 3}} gives a 1 and b
    // 3.
    fields.merge_patch(range.value("alanlar", json::object()));
    return fields;
  }
  // Ends the run at this level; files already written for lower numbers stay.
  throw std::runtime_error(fmt::format("no range of the settings holds level {}", level));
}

}  // namespace

int runGenerateCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return usageError(err, "normal or special?");
  const std::string_view kind = args.front();
  if (kind != "normal" && kind != "special") return usageError(err, fmt::format("unknown kind '{}'", kind));
  std::optional<int> from, to;
  std::optional<std::uint64_t> seed;
  fs::path content = "content";
  std::optional<fs::path> outDir, settingsFile;
  // Starts after the kind and takes words in pairs. A repeated option keeps its last value, and a
  // last word without a partner is reported as needing a value before its name is looked at.
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string_view option = args[i];
    if (i + 1 == args.size()) return usageError(err, fmt::format("{} needs a value", option));
    const std::string_view value = args[++i];
    if (option == "--from") {
      from = number<int>(value);
      if (!from) return usageError(err, "--from takes a level number");
    } else if (option == "--to") {
      to = number<int>(value);
      if (!to) return usageError(err, "--to takes a level number");
    } else if (option == "--seed") {
      seed = number<std::uint64_t>(value);
      if (!seed) return usageError(err, "--seed takes a whole number");
    } else if (option == "--out") {
      outDir = fs::path(value);
    } else if (option == "--content") {
      content = fs::path(value);
    } else if (option == "--settings") {
      settingsFile = fs::path(value);
    } else {
      return usageError(err, fmt::format("unknown option '{}'", option));
    }
  }
  if (!from || !to || !seed) return usageError(err, "--from, --to and --seed are needed");
  // Equal ends are allowed and mean a single level.
  if (*from < 1 || *to < *from) return usageError(err, "the range must run from 1 or more upwards");
  if (!fs::is_directory(content / "prefabs"))
    return usageError(err, fmt::format("no content folder {}", content.string()));

  try {
    // The defaults under `content` are worked out only now, so --content counts wherever it stood
    // among the options.
    const json settings =
        engine::readJsonFile(settingsFile.value_or(content / "Resources" / "Ayarlar" / "Uretim.json"));
    // `at` throws when the block is missing, which the handler below turns into a failure.
    const json& kindSettings = settings.at(kind == "normal" ? "normal" : "ozel");
    const fs::path dir = outDir.value_or(content / "Resources" / "BolumlerXML");

    engine::TypeRegistry types;
    engine::registerEngineTypes(types);
    game::registerGameTypes(types);
    engine::Resources resources(types, content);
    resources.loadTemplates();
    engine::anim::AnimationLibrary animations;
    if (fs::is_directory(content / "animations")) animations.loadFolder(content / "animations");
    // Declared after the resources and animations it is given pointers to, so it is destroyed
    // before them.
    engine::World world(types, *seed);
    world.provide<engine::Resources>(&resources);
    world.provide<engine::anim::AnimationLibrary>(&animations);

    const game::UretimDunyasi u{world, resources, *seed};
    int written = 0;
    for (int level = *from; level <= *to; ++level) {
      // Any type other than Normal counts as special, so the two kinds split the numbers with none
      // left over or shared.
      const bool normal = game::standartBolumTuru(level) == game::BolumTurleri::Normal;
      if (normal != (kind == "normal")) continue;
      const json fields = fieldsFor(kindSettings, level);
      // The generator takes a first and a last number; passing the same one twice draws a single
      // level, as the fields can differ from one level to the next.
      const auto files = normal ? game::NormalBolumleriUret(u, fields, level, level, dir)
                                : game::OzelBolumleriUret(u, fields, level, level, dir);
      for (const fs::path& file : files) {
        out << "wrote " << file.string() << "\n";
        ++written;
      }
    }
    world.clear();
    // A range with no level of the kind reports 0 and still succeeds.
    out << fmt::format("{} level{} written\n", written, written == 1 ? "" : "s");
    return 0;
  } catch (const std::exception& e) {
    err << "level generate: " << e.what() << "\n";
    return exitFailed;
  }
}
