#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/scene/resources.h"

namespace engine {

// A scene being loaded in the background; the loader polls it.
struct SceneLoad {
  std::string name;
  float progress = 0;  // 0 to 1; objects are built over several frames
  bool done = false;
  bool additive = false;
  std::string error;  // set when the scene could not be loaded
};

// Opens, adds, activates, reloads and unloads scenes between frames. Objects of a scene are built
// first and get their fields and creation hooks together, so that references across the scene
// resolve and every awake sees the whole scene.
class SceneManager {
 public:
  SceneManager(World& world, Resources& resources) : world_(world), resources_(resources) {}

  // Replaces every open scene but the survivors' with `name` at once. Throws ContentError.
  void loadNow(const std::string& name);
  // Asks for a scene to replace the open ones (or to join them) at the next safe point.
  void load(std::string name, bool additive = false);
  // Builds a scene over the coming frames; `objectsPerFrame` paces the work.
  std::shared_ptr<const SceneLoad> loadInBackground(std::string name, bool additive, int objectsPerFrame = 16);
  void reloadActive();
  void unload(int scene);
  void unload(const std::string& name);
  void setActive(int scene) { world_.setActiveScene(scene); }
  int find(const std::string& name) const;
  std::string activeName() const;

  // Runs between frames: applies requested loads and advances background ones.
  // Throws ContentError when a requested scene cannot be loaded.
  void update();

  std::function<void(const std::string&)> onLoaded;

 private:
  struct Pending {
    std::shared_ptr<SceneLoad> state;
    const TemplateNode* data = nullptr;
    int scene = -1;
    size_t next = 0;
    int perFrame = 16;
    std::vector<BuiltObject> built;
  };

  int build(const std::string& name, Pending* pending);
  void finish(Pending& p);
  void closeOthers(int keep);

  World& world_;
  Resources& resources_;
  std::vector<std::pair<std::string, bool>> requested_;
  std::vector<Pending> background_;
};

}  // namespace engine
