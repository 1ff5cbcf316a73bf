#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/field_io.h"
#include "engine/core/reflection.h"

namespace engine {

class GameObject;
class World;
class Resources;
class Template;

// Raised for content that cannot be read or applied; the message names the file, object and fault.
struct ContentError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One object of a template or scene, compiled from data: component types and fields are looked up
// once when the file is read, so creating objects later does no name lookups beyond the data.
struct TemplateNode {
  struct ComponentData {
    const TypeInfo* type = nullptr;
    std::vector<std::pair<const FieldInfo*, nlohmann::json>> fields;
  };

  std::string name;
  std::optional<std::string> tag;
  std::optional<int> layer;
  bool active = true;
  glm::vec3 position{0};
  glm::quat rotation{1, 0, 0, 0};
  glm::vec3 scale{1};
  std::string nested;                        // name of another template this node is an instance of
  const Template* nestedTemplate = nullptr;  // that template, once the resource store has resolved the name
  std::vector<ComponentData> components;
  std::vector<TemplateNode> children;
};

// Bounds on what one template or scene may make, so that broken content is refused when it is read
// instead of exhausting the stack or the memory when it is created.
inline constexpr int kMaxNesting = 64;         // objects within objects, nested templates included
inline constexpr size_t kMaxObjects = 100000;  // objects made by one creation, repeats included

// An object tree held by the resource store by name ("Prefabs/Kutu").
class Template {
 public:
  Template(std::string name, TemplateNode root) : name_(std::move(name)), root_(std::move(root)) {}
  const std::string& name() const { return name_; }
  const TemplateNode& root() const { return root_; }
  // The objects one creation makes, nested templates included (known once references resolve).
  size_t objectCount() const { return objectCount_; }

 private:
  friend class Resources;
  std::string name_;
  TemplateNode root_;
  size_t objectCount_ = 0;
};

// Reads one node of content data. `where` names the file for messages. Refuses trees nested deeper
// than kMaxNesting or making more than kMaxObjects objects on their own.
TemplateNode parseNode(const nlohmann::json& data, const TypeRegistry& types, const std::string& where);

// An object made from a node, and where that node's components start on it (a nested template's
// components come first).
struct BuiltObject {
  GameObject* object;
  const TemplateNode* node;
  size_t firstComponent;
};

// Builds the objects of a node tree under `parent` without running creation hooks; fields are
// applied by applyFields once the whole tree (or scene) exists, so references inside it resolve.
// Nested templates must have been resolved by the resource store.
GameObject& buildObjects(World& world, const TemplateNode& node, GameObject* parent, std::vector<BuiltObject>& built);

// Applies every node's fields; `context` resolves object names.
void applyFields(std::span<const BuiltObject> built, FieldContext& context, const std::string& where);

// A reference to a template, set in data by its name ("Kutu" or "Prefabs/Kutu").
struct TemplateRef {
  const Template* target = nullptr;
  explicit operator bool() const { return target != nullptr; }
};
void readField(const nlohmann::json& v, TemplateRef& out, FieldContext& ctx);

}  // namespace engine
