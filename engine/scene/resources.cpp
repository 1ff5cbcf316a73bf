#include "engine/scene/resources.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/scene/tree_context.h"

namespace engine {

namespace fs = std::filesystem;

nlohmann::json readJsonFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(fmt::format("cannot open {}", file.string()));
  try {
    return nlohmann::json::parse(in, nullptr, true, /*ignore_comments=*/true);
  } catch (const nlohmann::json::parse_error& e) {
    throw ContentError(fmt::format("{}: {}", file.string(), e.what()));
  }
}

Resources::Resources(const TypeRegistry& types, fs::path contentDir) : types_(types), dir_(std::move(contentDir)) {}

void Resources::loadTemplates() {
  if (!fs::is_directory(dir_)) throw ContentError(fmt::format("no content folder at {}", dir_.string()));
  const fs::path root = dir_ / "prefabs";
  if (!fs::is_directory(root)) return;
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    const std::string name = fs::relative(file, root).replace_extension().generic_string();
    auto data = readJsonFile(file);
    templates_[name] = std::make_unique<Template>(name, parseNode(data, types_, file.string()));
  }
}

const Template& Resources::addTemplate(std::string name, const nlohmann::json& data) {
  auto t = std::make_unique<Template>(name, parseNode(data, types_, "template " + name));
  const Template& ref = *t;
  templates_[std::move(name)] = std::move(t);
  return ref;
}

const Template* Resources::findTemplate(std::string_view name) const {
  if (name.starts_with("Prefabs/")) name.remove_prefix(8);
  auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : it->second.get();
}

std::optional<std::string> Resources::text(std::string_view name) const {
  // Resource names carry no extension and must stay inside the content folder.
  const fs::path relative = fs::path(std::string(name)).lexically_normal();
  if (name.empty() || relative.is_absolute() || relative.string().starts_with("..")) return std::nullopt;
  for (const char* ext : {".xml", ".txt", ".json"}) {
    fs::path file = dir_ / "Resources" / relative;
    file += ext;
    std::ifstream in(file, std::ios::binary);
    if (!in) continue;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  return std::nullopt;
}

bool Resources::hasScene(std::string_view name) const {
  return scenes_.contains(name) || fs::is_regular_file(dir_ / "scenes" / (std::string(name) + ".json"));
}

const TemplateNode& Resources::scene(std::string_view name) {
  if (auto it = scenes_.find(name); it != scenes_.end()) return *it->second;
  const fs::path file = dir_ / "scenes" / (std::string(name) + ".json");
  const auto data = readJsonFile(file);
  if (!data.is_object() || !data.contains("objects") || !data["objects"].is_array()) {
    throw ContentError(fmt::format("{}: a scene is {{\"objects\": [...]}}", file.string()));
  }
  nlohmann::json root = {{"name", std::string(name)}, {"children", data["objects"]}};
  auto node = std::make_unique<TemplateNode>(parseNode(root, types_, file.string()));
  const TemplateNode& ref = *node;
  scenes_.emplace(std::string(name), std::move(node));
  return ref;
}

GameObject& Resources::build(World& world, const Template& t, GameObject* parent) {
  std::vector<BuiltObject> built;
  GameObject& root = buildObjects(world, *this, t.root(), parent, built);
  TreeContext context(world, root);
  try {
    applyFields(built, context, "template " + t.name());
  } catch (...) {
    world.destroyImmediate(root);
    throw;
  }
  return root;
}

GameObject& Resources::instantiate(World& world, const Template& t, GameObject* parent, glm::vec3 position,
                                   glm::quat rotation) {
  GameObject& root = build(world, t, parent);
  root.setPosition(position);
  root.setRotation(rotation);
  world.initialise(root);
  return root;
}

GameObject& Resources::instantiate(World& world, const Template& t, GameObject* parent) {
  GameObject& root = build(world, t, parent);
  world.initialise(root);
  return root;
}

}  // namespace engine
