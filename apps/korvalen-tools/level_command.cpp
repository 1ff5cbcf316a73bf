#include "apps/korvalen-tools/level_command.h"

#include <charconv>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/scene/resources.h"
#include "engine/scene/template.h"
#include "game/common/bolum_turleri.h"
#include "game/levels/level_file.h"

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

// What the check needs to know of the content folder, read from its files as they stand.
struct Content {
  fs::path dir;
  std::set<std::string, std::less<>> templates;
  std::set<std::string, std::less<>> finishTemplates;
  std::set<std::string, std::less<>> sceneObjects;
};

bool carriesFinishPlatform(const nlohmann::json& node) {
  if (!node.is_object() || !node.contains("components")) return false;
  for (const auto& c : node["components"]) {
    if (c.value("type", "") == "Platform" && c.value("bitisMi", false)) return true;
  }
  return false;
}

void collectNames(const nlohmann::json& node, std::set<std::string, std::less<>>& names) {
  if (!node.is_object()) return;
  if (node.contains("name") && node["name"].is_string()) names.insert(node["name"].get<std::string>());
  if (node.contains("children")) {
    for (const auto& child : node["children"]) collectNames(child, names);
  }
}

Content readContent(const fs::path& dir) {
  Content content{dir, {}, {}, {}};
  std::map<std::string, nlohmann::json> roots;
  const fs::path prefabs = dir / "prefabs";
  if (!fs::is_directory(prefabs)) throw engine::ContentError(fmt::format("{} has no prefabs/ folder", dir.string()));
  for (const auto& entry : fs::recursive_directory_iterator(prefabs)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    const std::string name = fs::relative(entry.path(), prefabs).replace_extension().generic_string();
    roots[name] = engine::readJsonFile(entry.path());
    content.templates.insert(name);
  }
  // A template is a finish platform when its root, or the template its root nests, carries one.
  for (const auto& [name, root] : roots) {
    const nlohmann::json* node = &root;
    for (int depth = 0; node && depth < 8; ++depth) {
      if (carriesFinishPlatform(*node)) {
        content.finishTemplates.insert(name);
        break;
      }
      const auto nested = node->is_object() ? node->value("template", std::string()) : std::string();
      auto it = roots.find(nested);
      node = it == roots.end() ? nullptr : &it->second;
    }
  }
  const fs::path scene = dir / "scenes" / (std::string(gameScene) + ".json");
  if (fs::is_regular_file(scene)) {
    const auto data = engine::readJsonFile(scene);
    if (data.contains("objects")) {
      for (const auto& o : data["objects"]) collectNames(o, content.sceneObjects);
    }
  }
  return content;
}

// The content folder a shipped level file sits in: DIR/Resources/<set>/BolumN.xml.
std::optional<fs::path> contentOf(const fs::path& file) {
  const fs::path set = fs::absolute(file).parent_path();
  if (set.parent_path().filename() != "Resources") return std::nullopt;
  const fs::path dir = set.parent_path().parent_path();
  if (!fs::is_directory(dir / "prefabs")) return std::nullopt;
  return dir;
}

// The level number of "Bolum<N>.xml", if the name has that form.
std::optional<int> levelNumberOf(const fs::path& file) {
  const std::string stem = file.stem().string();
  if (!stem.starts_with("Bolum") || file.extension() != ".xml") return std::nullopt;
  int number = 0;
  const char* first = stem.data() + 5;
  const char* last = stem.data() + stem.size();
  auto [end, ec] = std::from_chars(first, last, number);
  if (ec != std::errc() || end != last || first == last) return std::nullopt;
  return number;
}

std::string counted(const std::map<std::string, int>& counts) {
  std::string text;
  for (const auto& [name, count] : counts) text += fmt::format("{}{} {}", text.empty() ? "" : ", ", name, count);
  return text.empty() ? "none" : text;
}

int check(const fs::path& file, std::optional<fs::path> contentDir, std::ostream& out, std::ostream& err) {
  game::BolumNesnesiKapsul level;
  try {
    level = game::readLevelFile(file);
  } catch (const game::LevelFormatError& e) {
    err << "level: " << e.what() << "\n";
    return exitFailed;
  }
  std::optional<Content> content;
  if (!contentDir) contentDir = contentOf(file);
  if (contentDir) {
    try {
      content = readContent(*contentDir);
    } catch (const std::exception& e) {
      err << "level: " << e.what() << "\n";
      return exitFailed;
    }
  }

  const auto& records = level.bolumNesneleriListesi;
  const std::optional<int> number = levelNumberOf(file);
  const bool videoSet = fs::absolute(file).parent_path().filename() == "VideoBolumler";
  std::optional<game::BolumTurleri> type;
  if (number) type = videoSet ? game::videoBolumTuru(*number) : game::standartBolumTuru(*number);

  std::vector<std::string> problems, warnings;
  std::map<std::string, int> templates, parents;
  std::optional<size_t> lastFinish;
  for (size_t i = 0; i < records.size(); ++i) {
    const auto& r = records[i];
    const std::string who = fmt::format("object {} ({})", i + 1, r.isim.value_or("no name"));
    if (r.isim) {
      ++templates[*r.isim];
    } else {
      problems.push_back(who + " names no template");
    }
    if (r.ebeveyn) {
      ++parents[*r.ebeveyn];
    } else {
      problems.push_back(who + " names no parent");
    }
    if (r.SkalaX == 0 || r.SkalaY == 0 || r.SkalaZ == 0) warnings.push_back(who + " has a scale of 0 and will not show");
    if (!content) continue;
    if (r.isim && !content->templates.contains(*r.isim)) problems.push_back(fmt::format("{}: no template \"Prefabs/{}\"", who, *r.isim));
    if (r.isim && content->finishTemplates.contains(*r.isim)) lastFinish = i;
    if (r.ebeveyn && !content->sceneObjects.contains(*r.ebeveyn)) {
      bool earlier = false;
      for (size_t j = 0; j < i; ++j) earlier = earlier || records[j].isim == r.ebeveyn;
      if (!earlier) problems.push_back(fmt::format("{}: no object named \"{}\" in the {} scene", who, *r.ebeveyn, gameScene));
    }
  }

  out << fmt::format("{}: {} objects", file.filename().string(), records.size());
  if (number && type) out << fmt::format(" (level {}, {})", *number, game::adi(*type));
  out << "\n";
  out << "templates: " << counted(templates) << "\n";
  out << "parents: " << counted(parents) << "\n";
  if (content) {
    const bool needsFinish = !type || *type != game::BolumTurleri::Boss;
    if (lastFinish && *lastFinish + 1 == records.size()) {
      out << "finish platform: " << *records.back().isim << ", last\n";
    } else if (lastFinish) {
      problems.push_back(fmt::format("the finish platform {} is object {}, not the last one", *records[*lastFinish].isim, *lastFinish + 1));
    } else if (needsFinish) {
      problems.push_back("no finish platform");
    } else {
      out << "finish platform: none (a boss arena)\n";
    }
  } else {
    out << "templates and parents not checked: no content folder (use --content DIR)\n";
  }
  for (const auto& w : warnings) out << "warning: " << w << "\n";
  for (const auto& p : problems) out << "problem: " << p << "\n";
  out << (problems.empty() ? "ok\n" : fmt::format("{} problems\n", problems.size()));
  return problems.empty() ? 0 : exitFailed;
}

int rewrite(const fs::path& in, const fs::path& to, std::ostream& out, std::ostream& err) {
  try {
    const game::BolumNesnesiKapsul level = game::readLevelFile(in);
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
    if (content && !fs::is_directory(*content)) return usageError(err, fmt::format("no content folder {}", content->string()));
    return check(*file, content, out, err);
  }
  if (command == "rewrite") {
    if (rest.size() != 2) return usageError(err, "rewrite takes IN and OUT");
    return rewrite(fs::path(rest[0]), fs::path(rest[1]), out, err);
  }
  return usageError(err, fmt::format("unknown command '{}'", command));
}
