/*
 * Looks objects up within one tree, by path first and then by a depth-first search.
 */
#include "engine/scene/tree_context.h"

namespace engine {

// A destroyed object is not returned, though its children are still searched.
GameObject* TreeContext::findByName(GameObject& from, std::string_view name) {
  if (from.name() == name && !from.destroyed()) return &from;
  for (GameObject* child : from.children()) {
    if (GameObject* found = findByName(*child, name)) return found;
  }
  return nullptr;
}

GameObject* TreeContext::findObject(std::string_view path) {
  if (path.empty() || path == ".") return &root_;
  if (GameObject* o = root_.findChild(path)) return o;
  // A slash path that fails is not retried as a name.
  return path.find('/') == std::string_view::npos ? findByName(root_, path) : nullptr;
}

}  // namespace engine
