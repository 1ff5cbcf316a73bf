/*
 * Runs the level commands: check and rewrite are done here, while solving and generating go to
 * their own runners. check reads the file, derives the level's number and type from its name and
 * folder, validates the records when a content folder is known, and only then prints its summary
 * and findings. rewrite just reads and writes, with no validation against content. Bad arguments
 * return 2, and a file or content that cannot be used returns 1.
 */
#include "apps/korvalen-tools/level_command.h"
#include "apps/korvalen-tools/generate_command.h"
#include "apps/korvalen-tools/solve_command.h"

#include <charconv>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/scene/resources.h"
#include "engine/scene/template.h"
#include "engine/types/engine_types.h"
#include "game/common/bolum_turleri.h"
#include "game/game_types.h"
#include "game/levels/level_file.h"
#include "game/levels/level_validator.h"

namespace {

namespace fs = std::filesystem;

constexpr int exitFailed = 1;
constexpr int exitUsage = 2;

constexpr std::string_view usage =
    "usage: korvalen-tools level check FILE [--content DIR]\n"
    "       korvalen-tools level rewrite IN OUT\n";

// The game scene whose objects level files may name as parents.
constexpr std::string_view gameScene = "Oyun";

int usageError(std::ostream& err, std::string_view message) {
  err << "level: " << message << "\n" << usage;
  return exitUsage;
}

// Checks the records against a content folder as the game would place them: its templates, read
// and resolved as the game reads them, and its game scene, built as it stands before it starts.
game::LevelFindings checkAgainst(const fs::path& dir, std::span<const game::NesneVerileri> records,
                                 std::optional<game::BolumTurleri> type, std::string_view source) {
  // The types are registered before the resources and the scene world are made from them, and all
  // three last until the validator has returned.
  engine::TypeRegistry types;
  engine::registerEngineTypes(types);
  game::registerGameTypes(types);
  engine::Resources resources(types, dir);
  resources.loadTemplates();
  engine::World scene(types);
  std::vector<engine::BuiltObject> built;
  // Building the children of the scene's root gives the validator real objects to look parents up
  // in.
  for (const engine::TemplateNode& node : resources.scene(gameScene).children) {
    engine::buildObjects(scene, node, nullptr, built);
  }
  return game::validateLevel(records, resources, scene, type, source);
}

// The content folder a shipped level file sits in: DIR/Resources/<set>/BolumN.xml.
std::optional<fs::path> contentOf(const fs::path& file) {
  // Made absolute first, so that a bare "Bolum3.xml" given from inside its folder still has
  // parents to look at. For /c/Resources/BolumlerXML/Bolum3.xml, `set` is /c/Resources/BolumlerXML
  // and the result is /c.
  const fs::path set = fs::absolute(file).parent_path();
  if (set.parent_path().filename() != "Resources") return std::nullopt;
  const fs::path dir = set.parent_path().parent_path();
  // A folder named Resources is not proof enough; the prefabs folder beside it marks a content
  // folder.
  if (!fs::is_directory(dir / "prefabs")) return std::nullopt;
  return dir;
}

// The level number of "Bolum<N>.xml", if the name has that form.
std::optional<int> levelNumberOf(const fs::path& file) {
  const std::string stem = file.stem().string();
  if (!stem.starts_with("Bolum") || file.extension() != ".xml") return std::nullopt;
  int number = 0;
  // Skips the five letters of "Bolum". "Bolum12.xml" gives 12, while "Bolum.xml" and
  // "Bolum12a.xml" give nothing, because digits must fill the rest of the stem.
  const char* first = stem.data() + 5;
  const char* last = stem.data() + stem.size();
  auto [end, ec] = std::from_chars(first, last, number);
  if (ec != std::errc() || end != last || first == last) return std::nullopt;
  return number;
}

std::string counted(const std::map<std::string, int>& counts) {
  std::string text;
  // The map keeps names sorted, so the same level prints the same line each time: counts of 2 for
  // b and 1 for a give "a 1, b 2".
  for (const auto& [name, count] : counts) text += fmt::format("{}{} {}", text.empty() ? "" : ", ", name, count);
  return text.empty() ? "none" : text;
}

int check(const fs::path& file, std::optional<fs::path> contentDir, std::ostream& out, std::ostream& err) {
  game::BolumNesnesiKapsul level;
  game::LevelReadNotes notes;
  try {
    level = game::readLevelFile(file, &notes);
  } catch (const game::LevelFormatError& e) {
    err << "level: " << e.what() << "\n";
    return exitFailed;
  }
  const auto& records = level.bolumNesneleriListesi;
  const std::optional<int> number = levelNumberOf(file);
  // The same number can stand for a different type in this folder, so the folder decides which
  // function is asked.
  const bool videoSet = fs::absolute(file).parent_path().filename() == "VideoBolumler";
  std::optional<game::BolumTurleri> type;
  // Without a number the type stays empty, and the validator is handed that empty value.
  if (number) type = videoSet ? game::videoBolumTuru(*number) : game::standartBolumTuru(*number);

  // A folder given by the caller wins over the one found from the file's place.
  if (!contentDir) contentDir = contentOf(file);
  std::optional<game::LevelFindings> findings;
  if (contentDir) {
    try {
      findings = checkAgainst(*contentDir, records, type, file.filename().string());
    } catch (const std::exception& e) {
      // Stops before any summary is printed, so a content folder that fails to load leaves `out`
      // empty.
      err << "level: " << e.what() << "\n";
      return exitFailed;
    }
  }

  std::map<std::string, int> templates, parents;
  for (const auto& r : records) {
    // Both names are optional in a record, so these counts can add up to less than the number of
    // objects.
    if (r.isim) ++templates[*r.isim];
    if (r.ebeveyn) ++parents[*r.ebeveyn];
  }
  out << fmt::format("{}: {} objects", file.filename().string(), records.size());
  if (number && type) out << fmt::format(" (level {}, {})", *number, game::adi(*type));
  out << "\n";
  out << "templates: " << counted(templates) << "\n";
  out << "parents: " << counted(parents) << "\n";
  for (const auto& note : notes) out << "warning: " << note << "\n";
  // A file that could be read counts as done here, even though its records were not validated.
  if (!findings) {
    out << "templates, parents and poses not checked: no content folder (use --content DIR)\n";
    return 0;
  }
  // `finish` is an index into the records: with 12 records, 11 is the last. A finish platform
  // found elsewhere gets no line here.
  if (findings->finish && *findings->finish + 1 == records.size()) {
    out << "finish platform: " << *records.back().isim << ", last\n";
  } else if (!findings->finish && type == game::BolumTurleri::Boss) {
    // An empty type never equals Boss, so a file without a level number does not get this line.
    out << "finish platform: none (a boss arena)\n";
  }
  for (const auto& w : findings->warnings) out << "warning: " << w << "\n";
  for (const auto& p : findings->problems) out << "problem: " << p << "\n";
  // Warnings are printed but left out of this count.
  const size_t count = findings->problems.size();
  out << (count == 0 ? "ok\n" : fmt::format("{} problem{}\n", count, count == 1 ? "" : "s"));
  return findings->ok() ? 0 : exitFailed;
}

int rewrite(const fs::path& in, const fs::path& to, std::ostream& out, std::ostream& err) {
  try {
    const game::BolumNesnesiKapsul level = game::readLevelFile(in);
    // Reading is complete before writing starts, so a file the reader rejects leaves OUT
    // untouched. Only what the reader kept is written.
    game::writeLevelFile(to, level.bolumNesneleriListesi);
    out << fmt::format("wrote {}: {} objects\n", to.string(), level.bolumNesneleriListesi.size());
    return 0;
  } catch (const game::LevelFormatError& e) {
    err << "level: " << e.what() << "\n";
    return exitFailed;
  }
}

}  // namespace

int runLevelCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return usageError(err, "missing a command");
  const std::string_view command = args.front();
  const auto rest = args.subspan(1);
  if (command == "check") {
    std::optional<fs::path> file, content;
    // FILE and --content may come in either order; a repeated --content keeps the last folder.
    for (size_t i = 0; i < rest.size(); ++i) {
      if (rest[i] == "--content") {
        if (i + 1 == rest.size()) return usageError(err, "--content needs a folder");
        content = fs::path(rest[++i]);
      } else if (!file) {
        file = fs::path(rest[i]);
      } else {
        return usageError(err, "check takes one FILE");
      }
    }
    if (!file) return usageError(err, "check needs a FILE");
    // Only a folder given by the caller needs this test, as contentOf makes its own.
    if (content && !fs::is_directory(*content))
      return usageError(err, fmt::format("no content folder {}", content->string()));
    return check(*file, content, out, err);
  }
  // This runner is passed the command word too, unlike the one for generate, which gets only the
  // words after it.
  if (isSolveCommand(command)) return runSolveCommand(command, rest, out, err);
  if (command == "generate") return runGenerateCommand(rest, out, err);
  if (command == "rewrite") {
    if (rest.size() != 2) return usageError(err, "rewrite takes IN and OUT");
    return rewrite(fs::path(rest[0]), fs::path(rest[1]), out, err);
  }
  return usageError(err, fmt::format("unknown command '{}'", command));
}
