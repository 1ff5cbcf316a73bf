#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/string_hash.h"
#include "engine/scene/template.h"

namespace engine {

// The built-in resource store over a content folder:
//   prefabs/<name>.json          templates, "Prefabs/<name>"
//   scenes/<name>.json           scenes
//   Resources/<path>.<ext>       text resources, "<path>" without the extension
class Resources {
 public:
  Resources(const TypeRegistry& types, std::filesystem::path contentDir);

  // Reads every template of the content folder and resolves the templates they nest; throws
  // ContentError naming the bad file, the template chain that nests itself, or the count over a bound.
  void loadTemplates();
  // Adds (or replaces) a template from data, e.g. for tests and tools. Templates it nests may be
  // added later; one that would nest itself, directly or through others, is refused and not kept.
  const Template& addTemplate(std::string name, const nlohmann::json& data);

  // By "Prefabs/<name>" or by plain "<name>".
  const Template* findTemplate(std::string_view name) const;
  // The text of a resource, or nothing when there is none.
  std::optional<std::string> text(std::string_view name) const;
  // A scene's data, parsed once.
  const TemplateNode& scene(std::string_view name);
  bool hasScene(std::string_view name) const;

  // Creates a template's objects under `parent` at a world position and rotation and runs their
  // creation hooks at once.
  GameObject& instantiate(World& world, const Template& t, GameObject* parent, glm::vec3 position, glm::quat rotation);
  // The same at the template's own pose, relative to `parent`.
  GameObject& instantiate(World& world, const Template& t, GameObject* parent = nullptr);

  const std::filesystem::path& contentDir() const { return dir_; }
  const TypeRegistry& types() const { return types_; }

 private:
  GameObject& build(World& world, const Template& t, GameObject* parent);
  // Points every nested template name at its template; with `requireAll` an unknown name is an
  // error, otherwise it stays unresolved until that template is added.
  void resolve(TemplateNode& node, const std::string& where, bool requireAll) const;
  void resolveAll(bool requireAll);
  // Refuses templates that nest themselves, nest too deep or make too many objects.
  void measureAll();

  const TypeRegistry& types_;
  std::filesystem::path dir_;
  std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
  std::map<std::string, std::unique_ptr<TemplateNode>, std::less<>> scenes_;
};

// Reads a JSON file with a message naming it on failure.
nlohmann::json readJsonFile(const std::filesystem::path& file);

}  // namespace engine
