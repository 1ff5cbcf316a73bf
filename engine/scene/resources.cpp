/*
 * Loads templates and scenes from JSON, links the templates they nest, checks their size and
 * builds game objects from them. The order is parse, resolve, measure: resolving turns nested
 * names into pointers, and measuring follows those pointers to reject cycles and oversized trees.
 * Templates live on the heap, and these pointers refer to them directly, so a template must keep
 * its address while others nest it. Instantiating first creates the objects, then applies their
 * fields, and initialises the tree last.
 */
#include "engine/scene/resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/scene/tree_context.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Walks templates through the ones they nest, once each, to find their size and to catch a
// template that nests itself before anything is created from it.
class TemplateMeasure {
 public:
  // Objects include those of nested templates; a single object has depth 1.
  struct Size {
    size_t objects = 0;
    int depth = 0;
  };

  // Finished templates are answered from done_, while path_ holds those still being walked, so
  // meeting one on the path means a cycle. If A nests B and B nests A, the message ends in "A -> B
  // -> A". An exception leaves path_ filled, so an instance that has thrown must not be used
  // again.
  Size of(const Template& t) {
    if (auto it = done_.find(&t); it != done_.end()) return it->second;
    if (std::find(path_.begin(), path_.end(), &t) != path_.end()) {
      throw ContentError(fmt::format("template '{}' nests itself: {} -> {}", t.name(), chainFrom(t), t.name()));
    }
    if (static_cast<int>(path_.size()) >= kMaxNesting) {
      throw ContentError(fmt::format("template '{}' nests templates more than {} deep: {}", path_.front()->name(),
                                     kMaxNesting, chainFrom(*path_.front())));
    }
    path_.push_back(&t);
    const Size size = of(t.root(), fmt::format("template '{}'", t.name()));
    path_.pop_back();
    done_.emplace(&t, size);
    return size;
  }

  // A tree of objects; `what` names it in messages.
  Size of(const TemplateNode& node, std::string_view what) {
    const Size size = measure(node);
    // Each nested template passes these limits before its size enters an outer sum, so the error
    // names the innermost one that exceeds them.
    if (size.depth > kMaxNesting) {
      throw ContentError(fmt::format("{}: objects nest {} deep, more than {}", what, size.depth, kMaxNesting));
    }
    if (size.objects > kMaxObjects) {
      throw ContentError(fmt::format("{}: makes {} objects, more than {}", what, size.objects, kMaxObjects));
    }
    return size;
  }

 private:
  Size measure(const TemplateNode& node) {
    Size size{1, 1};
    if (node.nestedTemplate) {
      const Size inner = of(*node.nestedTemplate);
      // The nested template's root stands in for this node, so no extra object is counted, though
      // the depth grows by one. Nesting a template of 3 objects and depth 2 in a node with one
      // plain child gives 4 objects and depth 3.
      size = {inner.objects, inner.depth + 1};
    }
    for (const TemplateNode& child : node.children) {
      const Size c = measure(child);
      size.objects += c.objects;
      size.depth = std::max(size.depth, c.depth + 1);
    }
    return size;
  }

  std::string chainFrom(const Template& first) const {
    std::string chain;
    auto it = std::find(path_.begin(), path_.end(), &first);
    for (; it != path_.end(); ++it) chain += (chain.empty() ? "" : " -> ") + (*it)->name();
    return chain;
  }

  // Keyed by address and valid only while the trees stay unchanged, which is why each measuring
  // pass starts with a new instance.
  std::map<const Template*, Size> done_;
  std::vector<const Template*> path_;
};

}  // namespace

// Comments are accepted in the JSON. Parse errors are rethrown as ContentError so that the message
// names the file.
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
  // A missing content folder is an error, but one without prefabs simply has no templates.
  if (!fs::is_directory(root)) return;
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  }
  // Directory iteration has no fixed order; sorting makes the first error reported the same on
  // each run.
  std::sort(files.begin(), files.end());
  std::vector<std::pair<Template*, std::string>> loaded;
  for (const auto& file : files) {
    // The name is the path below prefabs without its extension and with forward slashes:
    // prefabs/ui/button.json becomes "ui/button".
    const std::string name = fs::relative(file, root).replace_extension().generic_string();
    auto data = readJsonFile(file);
    auto& slot = templates_[name];
    slot = std::make_unique<Template>(name, parseNode(data, types_, file.string()));
    loaded.emplace_back(slot.get(), file.string());
  }
  // Linking waits until each file is parsed, so a template may nest one whose file sorts after its
  // own.
  for (auto& [t, file] : loaded) resolve(t->root_, file, /*requireAll=*/true);
  measureAll();
}

const Template& Resources::addTemplate(std::string name, const nlohmann::json& data) {
  // Parsed before anything is changed, so malformed data leaves the table as it was.
  TemplateNode root = parseNode(data, types_, "template " + name);
  // A template that exists keeps its place, so that references to it stay valid.
  auto it = templates_.find(name);
  const bool replacing = it != templates_.end();
  if (replacing) {
    // After the swap, root holds the old tree, ready to be put back if a check below fails.
    std::swap(it->second->root_, root);
  } else {
    it = templates_.emplace(name, std::make_unique<Template>(name, std::move(root))).first;
  }
  try {
    // All templates are linked again, because earlier ones may have been waiting for this name.
    // Names still unknown are tolerated and leave a null pointer until their template is added.
    resolveAll(/*requireAll=*/false);
    measureAll();
  } catch (...) {
    if (replacing) {
      std::swap(it->second->root_, root);
    } else {
      templates_.erase(it);
    }
    // Other templates may already point at the one just erased, and their object counts may
    // include the rejected tree. Linking and measuring again restores both before the error goes
    // on.
    resolveAll(/*requireAll=*/false);
    measureAll();
    throw;
  }
  return *it->second;
}

void Resources::resolve(TemplateNode& node, const std::string& where, bool requireAll) const {
  if (!node.nested.empty()) {
    node.nestedTemplate = findTemplate(node.nested);
    if (!node.nestedTemplate && requireAll) {
      const std::string who = node.name.empty() ? std::string() : fmt::format(" object '{}'", node.name);
      throw ContentError(fmt::format("{}:{} uses unknown template '{}'", where, who, node.nested));
    }
  }
  for (TemplateNode& child : node.children) resolve(child, where, requireAll);
}

void Resources::resolveAll(bool requireAll) {
  for (auto& [name, t] : templates_) resolve(t->root_, "template " + name, requireAll);
}

// Requires resolved pointers. One shared instance walks a template nested in many places only
// once.
void Resources::measureAll() {
  TemplateMeasure measure;
  for (auto& [name, t] : templates_) t->objectCount_ = measure.of(*t).objects;
}

const Template* Resources::findTemplate(std::string_view name) const {
  // Both "Prefabs/ui/button" and "ui/button" find the same template.
  if (name.starts_with("Prefabs/")) name.remove_prefix(8);
  auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : it->second.get();
}

std::optional<std::string> Resources::text(std::string_view name) const {
  // Resource names carry no extension and must stay inside the content folder.
  const fs::path relative = fs::path(std::string(name)).lexically_normal();
  // Normalising first folds inner steps, so "ui/../../x" becomes "../x" and is caught by its
  // leading dots.
  if (name.empty() || relative.is_absolute() || relative.string().starts_with("..")) return std::nullopt;
  // The first extension that opens wins, so an .xml file hides a .txt of the same name. The
  // extension is appended, not replaced: "level.1" looks for "level.1.xml".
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

// Checks only that the file exists; scene() can still throw on its content.
bool Resources::hasScene(std::string_view name) const {
  return scenes_.contains(name) || fs::is_regular_file(dir_ / "scenes" / (std::string(name) + ".json"));
}

// Read on first use and cached. The node is held by pointer, so the returned reference survives
// later additions to the cache.
const TemplateNode& Resources::scene(std::string_view name) {
  if (auto it = scenes_.find(name); it != scenes_.end()) return *it->second;
  const fs::path file = dir_ / "scenes" / (std::string(name) + ".json");
  const auto data = readJsonFile(file);
  if (!data.is_object() || !data.contains("objects") || !data["objects"].is_array()) {
    throw ContentError(fmt::format("{}: a scene is {{\"objects\": [...]}}", file.string()));
  }
  // The scene's objects become children of one root named after the scene, so the template parser
  // handles them unchanged.
  nlohmann::json root = {{"name", std::string(name)}, {"children", data["objects"]}};
  auto node = std::make_unique<TemplateNode>(parseNode(root, types_, file.string()));
  resolve(*node, file.string(), /*requireAll=*/true);
  // Called only for its exceptions. The scene is cached after this check, so a failed load leaves
  // no entry and the next call reads the file again.
  TemplateMeasure().of(*node, file.string());
  const TemplateNode& ref = *node;
  scenes_.emplace(std::string(name), std::move(node));
  return ref;
}

// Returns a tree that is not yet initialised; callers must do that. All objects exist before the
// first field is applied, and if applying fails the whole tree is destroyed before the exception
// continues.
GameObject& Resources::build(World& world, const Template& t, GameObject* parent) {
  std::vector<BuiltObject> built;
  GameObject& root = buildObjects(world, t.root(), parent, built);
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
  // Placed before initialise(), so whatever runs there already finds the root at its given
  // position and rotation. The other overload keeps what the template set.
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
