/*
 * Compiles JSON into TemplateNode trees and makes objects from them. parseNode checks the data and
 * looks up component types and fields, but keeps field values as JSON. buildObjects creates the
 * objects and components and lists them in `built`; applyFields then walks that list and converts
 * the values, when the objects they refer to exist. The list points into the node trees, so these
 * must outlive it.
 */
#include "engine/scene/template.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/euler.h"
#include "engine/core/world.h"
#include "engine/scene/resources.h"

namespace engine {
namespace {

glm::vec3 vec3Of(const nlohmann::json& v, const std::string& where, const char* what) {
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
    throw ContentError(fmt::format("{}: '{}' must be a list of three numbers", where, what));
  }
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// Replaces the first "{i}" only: "Crate {i}" with index 3 gives "Crate 3". A name without it is
// kept, so repeated copies then share one name.
std::string replaceIndex(std::string name, int index) {
  const auto at = name.find("{i}");
  if (at != std::string::npos) name.replace(at, 3, std::to_string(index));
  return name;
}

// A node with "repeat": [nx, ny, nz] and "step": [sx, sy, sz] stands for a block of copies. `count` is
// the objects the node makes on its own; returns the objects added to `out`.
size_t expandRepeats(std::vector<TemplateNode>& out, TemplateNode node, size_t count, const nlohmann::json& data,
                     const std::string& where) {
  // "step" is read only along with "repeat", and without it copies stand 1 apart on each axis.
  const auto repeat = data.find("repeat");
  if (repeat == data.end()) {
    out.push_back(std::move(node));
    return count;
  }
  // Fractions are dropped, both in the total and in the loops: 2.5 makes 2 copies.
  const glm::vec3 counts = vec3Of(*repeat, where, "repeat");
  const glm::vec3 step = data.contains("step") ? vec3Of(data["step"], where, "step") : glm::vec3(1);
  if (counts.x < 1 || counts.y < 1 || counts.z < 1) {
    throw ContentError(fmt::format("{}: 'repeat' of '{}' must count 1 or more on each axis", where, node.name));
  }
  // In doubles, so that a huge count is refused before anything is copied or cast.
  const double total = std::floor(double(counts.x)) * std::floor(double(counts.y)) * std::floor(double(counts.z)) *
                       static_cast<double>(count);
  if (total > static_cast<double>(kMaxObjects)) {
    throw ContentError(
        fmt::format("{}: 'repeat' of '{}' makes {:.0f} objects, more than {}", where, node.name, total, kMaxObjects));
  }
  // The index runs fastest along x, then y, then z. Repeat [2, 1, 2] with step [3, 0, 4] makes
  // copies 0 to 3 at offsets (0,0,0), (3,0,0), (0,0,4) and (3,0,4). The offsets are added to the
  // local position, so the node's own rotation does not turn the block.
  int index = 0;
  for (int z = 0; z < static_cast<int>(counts.z); ++z) {
    for (int y = 0; y < static_cast<int>(counts.y); ++y) {
      for (int x = 0; x < static_cast<int>(counts.x); ++x) {
        TemplateNode copy = node;
        copy.name = replaceIndex(node.name, index++);
        copy.position = node.position + step * glm::vec3(x, y, z);
        out.push_back(std::move(copy));
      }
    }
  }
  // The bound above keeps this cast in range; 4 copies of a node that makes 3 objects return 12.
  return static_cast<size_t>(total);
}

// `depth` is the node's level in the file, 1 for the root; `count` receives the objects it makes.
TemplateNode parseNodeAt(const nlohmann::json& data, const TypeRegistry& types, const std::string& where, int depth,
                         size_t& count);

}  // namespace

// The total is dropped here; it serves only the bound checked on the way up.
TemplateNode parseNode(const nlohmann::json& data, const TypeRegistry& types, const std::string& where) {
  size_t count = 0;
  return parseNodeAt(data, types, where, 1, count);
}

namespace {

// Parses a node and then its children by recursion. An instance of a template counts as one object
// here, because the template's own size is not looked at while parsing.
TemplateNode parseNodeAt(const nlohmann::json& data, const TypeRegistry& types, const std::string& where, int depth,
                         size_t& count) {
  if (!data.is_object()) throw ContentError(where + ": an object must be written as {...}");
  TemplateNode node;
  node.name = data.value("name", std::string());
  const std::string here = where + ": object '" + node.name + "'";
  // Checked before the children are visited, so recursion ends at the first node that is too deep:
  // level 64 passes, 65 throws.
  if (depth > kMaxNesting) {
    throw ContentError(fmt::format("{}: objects nest more than {} deep", here, kMaxNesting));
  }
  // Other keys are refused, so a misspelt one is reported instead of having no effect. "comment"
  // is accepted and not read; "repeat" and "step" are left to expandRepeats, which the parent's
  // call runs on the same data.
  static constexpr std::string_view kKnown[] = {"name",     "tag",   "layer",    "active",     "position",
                                                "rotation", "scale", "template", "components", "children",
                                                "repeat",   "step",  "comment"};
  for (const auto& [key, value] : data.items()) {
    if (std::find(std::begin(kKnown), std::end(kKnown), key) == std::end(kKnown)) {
      throw ContentError(fmt::format("{}: unknown entry '{}'", here, key));
    }
  }
  // Values of the wrong type make the JSON library throw; the message is given the file and object
  // here.
  try {
    // Left unset when missing, so that an instance keeps the tag and layer of its template.
    if (data.contains("tag")) node.tag = data.at("tag").get<std::string>();
    if (data.contains("layer")) node.layer = data.at("layer").get<int>();
    node.active = data.value("active", true);
    if (data.contains("template")) node.nested = data.at("template").get<std::string>();
    // An instance without a name stays empty here and keeps the name of its template's root.
    if (node.nested.empty() && node.name.empty()) node.name = "Object";
  } catch (const nlohmann::json::exception& e) {
    throw ContentError(fmt::format("{}: {}", here, e.what()));
  }
  if (data.contains("position")) node.position = vec3Of(data["position"], here, "position");
  if (data.contains("rotation")) node.rotation = quatFromEuler(vec3Of(data["rotation"], here, "rotation"));
  if (data.contains("scale")) node.scale = vec3Of(data["scale"], here, "scale");

  if (auto comps = data.find("components"); comps != data.end()) {
    if (!comps->is_array()) throw ContentError(here + ": 'components' must be a list");
    for (const auto& c : *comps) {
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
        throw ContentError(here + ": every component needs a \"type\"");
      }
      const std::string typeName = c["type"].get<std::string>();
      TemplateNode::ComponentData comp;
      comp.type = types.find(typeName);
      if (!comp.type) throw ContentError(fmt::format("{}: unknown component type '{}'", here, typeName));
      if (!comp.type->create) throw ContentError(fmt::format("{}: '{}' cannot be created from data", here, typeName));
      for (const auto& [key, value] : c.items()) {
        if (key == "type" || key == "comment") continue;
        // The field is found now, but its value waits for applyFields, since it may name an object
        // not built yet.
        const FieldInfo* field = comp.type->findField(key);
        if (!field) throw ContentError(fmt::format("{}: {} has no field '{}'", here, typeName, key));
        comp.fields.emplace_back(field, value);
      }
      node.components.push_back(std::move(comp));
    }
  }
  count = 1;
  if (auto kids = data.find("children"); kids != data.end()) {
    if (!kids->is_array()) throw ContentError(here + ": 'children' must be a list");
    for (const auto& k : *kids) {
      size_t childCount = 0;
      TemplateNode child = parseNodeAt(k, types, where, depth + 1, childCount);
      // A child that makes 2 objects with repeat [3, 1, 1] adds 3 nodes to the children and 6 to
      // the count.
      count += expandRepeats(node.children, std::move(child), childCount, k, where);
      if (count > kMaxObjects) {
        throw ContentError(fmt::format("{}: makes more than {} objects", here, kMaxObjects));
      }
    }
  }
  return node;
}

}  // namespace

// Works depth first. For an instance the template's root is built first and this node's settings
// are laid over the same object, which therefore gets two entries in `built`.
GameObject& buildObjects(World& world, const TemplateNode& node, GameObject* parent, std::vector<BuiltObject>& built) {
  GameObject* object = nullptr;
  if (!node.nested.empty()) {
    if (!node.nestedTemplate) {
      throw ContentError(fmt::format("object '{}' uses unknown template '{}'", node.name, node.nested));
    }
    object = &buildObjects(world, node.nestedTemplate->root(), parent, built);
    if (!node.name.empty()) object->setName(node.name);
  } else {
    object = &world.createObject(node.name, parent);
  }
  if (node.tag) object->setTag(*node.tag);
  if (node.layer) object->setLayer(*node.layer);
  // Pose is written even when the data gave none: an instance without a position sits at its
  // parent's origin, not at its template's position.
  object->setLocalPosition(node.position);
  object->setLocalRotation(node.rotation);
  object->setLocalScale(node.scale);
  // Can only switch off; an instance cannot switch on a template root that is inactive.
  if (!node.active) object->setActive(false);
  // Taken before this node's components are added, so the size is the index of its first one: 2 if
  // the template's root left two on the object.
  built.push_back({object, &node, object->components().size()});
  object->reserveComponents(node.components.size());
  for (const auto& c : node.components) object->addComponent(*c.type);
  for (const auto& child : node.children) buildObjects(world, child, object, built);
  return *object;
}

// Stops at the first field that fails and leaves earlier ones set, so the caller has to discard
// the objects, as the scene loader does.
void applyFields(std::span<const BuiltObject> built, FieldContext& context, const std::string& where) {
  for (const auto& [object, node, first] : built) {
    const auto comps = object->components();
    for (size_t i = 0; i < node->components.size(); ++i) {
      // Relies on buildObjects having added the components in node order, with none removed or
      // inserted since.
      Component& component = *comps[first + i];
      for (const auto& [field, value] : node->components[i].fields) {
        try {
          field->set(component, value, context);
        } catch (const std::exception& e) {
          throw ContentError(fmt::format("{}: object '{}', {}.{}: {}", where, object->name(),
                                         node->components[i].type->name, field->name, e.what()));
        }
      }
    }
  }
}

// Null clears the reference. A name is looked up in the Resources service of the context's world,
// which must be registered by then; an unknown name throws and leaves the target null.
void readField(const nlohmann::json& v, TemplateRef& out, FieldContext& ctx) {
  if (v.is_null()) {
    out.target = nullptr;
    return;
  }
  if (!v.is_string()) throw FieldError("expected a template name");
  auto* resources = ctx.world().service<Resources>();
  if (!resources) throw FieldError("no resource store");
  out.target = resources->findTemplate(v.get<std::string>());
  if (!out.target) throw FieldError("no template named '" + v.get<std::string>() + "'");
}

}  // namespace engine
