/*
 * Takes scenes from data to running objects in two stages: buildObjects makes the objects, then
 * finish sets their fields, closes the scenes being replaced and runs the creation hooks. A
 * Pending carries one load through both stages, holding its data, scene number and built objects.
 * loadNow runs both at once, load leaves a request for update, and loadInBackground has update
 * build a few root nodes per call. Errors of a background load end up in its SceneLoad, while the
 * other two ways throw.
 */
#include "engine/scene/scene_manager.h"

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/scene/tree_context.h"

namespace engine {
namespace {

// Resolves names among the roots of one scene, then anywhere below them.
class SceneContext : public FieldContext {
 public:
  SceneContext(World& world, int scene) : world_(world), scene_(scene) {}

  // For "A/B/C" the root must be named "A" and "B/C" is looked up below it. If several roots share
  // the name, one without the rest of the path is passed over and the next is tried.
  GameObject* findObject(std::string_view path) override {
    const std::string_view first = path.substr(0, path.find('/'));
    const std::string_view rest = first.size() < path.size() ? path.substr(first.size() + 1) : std::string_view{};
    for (const auto& o : world_.objects()) {
      if (o->parent() || o->scene() != scene_ || o->destroyed() || o->name() != first) continue;
      if (rest.empty()) return o.get();
      if (GameObject* found = o->findChild(rest)) return found;
    }
    // Only a plain name may match deeper objects; a path with a slash that fits no root finds
    // nothing.
    if (path.find('/') != std::string_view::npos) return nullptr;
    for (const auto& o : world_.objects()) {
      if (!o->parent() && o->scene() == scene_ && !o->destroyed()) {
        if (GameObject* found = TreeContext::findByName(*o, path)) return found;
      }
    }
    return nullptr;
  }
  World& world() override { return world_; }

 private:
  World& world_;
  int scene_;
};

}  // namespace

// Scene numbers are gathered before the first destroyScene, so the walk over the world's objects
// is finished when scenes start to go.
void SceneManager::closeOthers(int keep) {
  std::vector<int> open;
  for (const auto& o : world_.objects()) {
    const int s = o->scene();
    if (s != keep && s != World::kPersistentScene && std::find(open.begin(), open.end(), s) == open.end()) {
      open.push_back(s);
    }
  }
  for (int s : open) world_.destroyScene(s);
}

// With `pending` it only fills in the data and the scene number, and the caller builds and
// finishes; without it the load runs to its end here. The data is fetched before createScene, so a
// scene that cannot be read leaves no empty one behind.
int SceneManager::build(const std::string& name, Pending* pending) {
  const TemplateNode& data = resources_.scene(name);
  const int scene = world_.createScene(name);
  if (pending) {
    pending->data = &data;
    pending->scene = scene;
    return scene;
  }
  Pending p;
  p.data = &data;
  p.scene = scene;
  p.state = std::make_shared<SceneLoad>();
  p.state->name = name;
  p.next = data.children.size();
  const int previous = world_.activeScene();
  // buildObjects is given no scene number, so the new scene is the active one while it runs.
  world_.setActiveScene(scene);
  for (const auto& node : data.children) buildObjects(world_, node, nullptr, p.built);
  world_.setActiveScene(previous);
  finish(p);
  return scene;
}

// The order matters: fields may fail, so they are set while the old scenes are still open, and a
// failure costs only the new scene.
void SceneManager::finish(Pending& p) {
  SceneContext context(world_, p.scene);
  try {
    applyFields(p.built, context, "scene " + p.data->name);
  } catch (...) {
    world_.destroyScene(p.scene);
    throw;
  }
  if (!p.state->additive) closeOthers(p.scene);
  world_.setActiveScene(p.scene);
  // Creation hooks for every root, after every field of the scene is set.
  std::vector<GameObject*> roots;
  // A root that is an instance of a template is in the list twice, once for the template's root
  // node and once for its own, but must be initialised once.
  for (const auto& b : p.built) {
    if (!b.object->parent() && std::find(roots.begin(), roots.end(), b.object) == roots.end())
      roots.push_back(b.object);
  }
  for (GameObject* root : roots) {
    // The hook of an earlier root may have destroyed this one.
    if (!root->destroyed()) world_.initialise(*root);
  }
  p.state->progress = 1;
  p.state->done = true;
  if (onLoaded) onLoaded(p.data->name);
}

void SceneManager::loadNow(const std::string& name) { build(name, nullptr); }

void SceneManager::load(std::string name, bool additive) { requested_.emplace_back(std::move(name), additive); }

// The data is read and the scene created in this call; its objects follow in later updates.
// `objectsPerFrame` counts root nodes, so a root with fifty children is one step, and values below
// 1 become 1 because 0 would never advance.
std::shared_ptr<const SceneLoad> SceneManager::loadInBackground(std::string name, bool additive, int objectsPerFrame) {
  Pending p;
  p.state = std::make_shared<SceneLoad>();
  p.state->name = name;
  p.state->additive = additive;
  p.perFrame = std::max(objectsPerFrame, 1);
  try {
    build(name, &p);
  } catch (const std::exception& e) {
    p.state->error = e.what();
    p.state->done = true;
    return p.state;
  }
  // Copied first, since moving `p` empties its pointer.
  auto state = p.state;
  background_.push_back(std::move(p));
  return state;
}

void SceneManager::reloadActive() { load(activeName()); }

void SceneManager::unload(int scene) { world_.destroyScene(scene); }

void SceneManager::unload(const std::string& name) {
  const int s = find(name);
  if (s >= 0) unload(s);
}

// Counts down so that the newest wins when a name is open twice; the persistent scene is never
// returned, and -1 means none.
int SceneManager::find(const std::string& name) const {
  // The latest open scene of that name.
  for (int s = world_.sceneCount() - 1; s > World::kPersistentScene; --s) {
    if (world_.sceneExists(s) && world_.sceneName(s) == name) return s;
  }
  return -1;
}

std::string SceneManager::activeName() const { return world_.sceneName(world_.activeScene()); }

void SceneManager::update() {
  // Taken out first, so that a load() called from a hook or onLoaded waits for the next update.
  auto requests = std::move(requested_);
  requested_.clear();
  for (auto& [name, additive] : requests) {
    Pending p;
    p.state = std::make_shared<SceneLoad>();
    p.state->name = name;
    p.state->additive = additive;
    build(name, &p);
    const int previous = world_.activeScene();
    world_.setActiveScene(p.scene);
    for (const auto& node : p.data->children) buildObjects(world_, node, nullptr, p.built);
    world_.setActiveScene(previous);
    finish(p);
  }
  for (auto& p : background_) {
    if (p.state->done) continue;
    const size_t total = p.data->children.size();
    // With 40 roots and 16 per frame, `next` goes 16, 32, 40 and progress 0.36, 0.72, 0.9; finish
    // then sets 1 in that third update. A scene without roots finishes in its first.
    const size_t end = std::min(total, p.next + static_cast<size_t>(p.perFrame));
    const int previous = world_.activeScene();
    world_.setActiveScene(p.scene);
    try {
      for (; p.next < end; ++p.next) buildObjects(world_, p.data->children[p.next], nullptr, p.built);
    } catch (const std::exception& e) {
      world_.setActiveScene(previous);
      world_.destroyScene(p.scene);
      p.state->error = e.what();
      p.state->done = true;
      continue;
    }
    world_.setActiveScene(previous);
    p.state->progress = total ? 0.9f * static_cast<float>(p.next) / static_cast<float>(total) : 0.9f;
    if (p.next == total) {
      try {
        finish(p);
      } catch (const std::exception& e) {
        // If a field failed, finish has already destroyed the scene, so only the outcome is
        // recorded.
        p.state->error = e.what();
        p.state->done = true;
      }
    }
  }
  // The caller's shared pointer keeps the result readable after the entry is gone.
  std::erase_if(background_, [](const Pending& p) { return p.state->done; });
}

}  // namespace engine
