#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/hook_list.h"
#include "engine/core/pool.h"
#include "engine/core/random.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"

namespace engine {

// A part of the host (physics, visibility, audio...) that the world drives at fixed points of
// the frame without the core knowing what it is.
class System {
 public:
  virtual ~System() = default;
  virtual void beforePhysicsStep(float /*dt*/) {}
  virtual void physicsStep(float /*dt*/) {}   // advance the simulation and report contacts
  virtual void afterUpdates() {}              // after the frame's updates, before late updates
  virtual void endOfFrame() {}                // after removals: reconcile with the scene
  virtual void objectRemoved(GameObject&) {}  // just before an object's memory goes
};

// The world runs the frame and owns every object:
//   1. physics steps: fixedUpdate, the step, contacts, routines waiting for a step
//   2. update            3. lateUpdate
//   4. scheduled calls and routines         5. removals
class World {
 public:
  explicit World(const TypeRegistry& types, uint64_t seed = 1);
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  // Objects. New objects go into the active scene unless a parent is given.
  GameObject& createObject(std::string name, GameObject* parent = nullptr);
  // Runs creation hooks (awake, onEnable) for an object tree built without them, e.g. a template.
  void initialise(GameObject& root);
  // Creates an object, runs its hooks at once: for objects made by code.
  GameObject& spawn(std::string name, GameObject* parent = nullptr);

  void destroy(GameObject& object, float delayGameSeconds = 0);
  void destroy(Component& component);
  void destroyImmediate(GameObject& object);

  GameObject* find(std::string_view name) const;  // active objects only
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
  std::span<const ObjectPtr> objects() const { return objects_; }

  // Scenes: each root object belongs to one. Scene 0 holds the objects that survive loads.
  int createScene(std::string name);
  int activeScene() const { return activeScene_; }
  void setActiveScene(int scene) { activeScene_ = scene; }
  const std::string& sceneName(int scene) const;
  bool sceneExists(int scene) const;
  int sceneCount() const { return static_cast<int>(scenes_.size()); }
  void destroyScene(int scene);  // every object of it, at once (between frames)
  void dontDestroyOnLoad(GameObject& object);
  // Removes every object, survivors included, with their hooks: for shutting a run down while
  // the systems they talk to still exist.
  void clear();
  static constexpr int kPersistentScene = 0;

  // One frame of `unscaledDt` real seconds.
  void frame(double unscaledDt);
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  void setTimeScale(float scale);
  std::function<void(float)> onTimeScale;

  // Moves on whenever a component comes to or goes from any object: lists of the objects that
  // take a hook, kept elsewhere, hold while it stands.
  std::uint64_t hookChanges() const { return hookChanges_; }
  // Moves on whenever an object turns active or inactive in the hierarchy or is renamed, a
  // component is enabled or disabled, or a tree gets its creation hooks: what shows on the screen
  // may have changed only when this or hookChanges has.
  std::uint64_t activityChanges() const { return activityChanges_; }

  Random& random() { return random_; }
  const TypeRegistry& types() const { return types_; }

  void addSystem(System& system) { systems_.push_back(&system); }
  void removeSystem(System& system);

  // Services: host parts that components find by type, e.g. world.service<Physics>().
  template <class T>
  void provide(T* service) {
    services_[serviceKey<T>()] = service;
  }
  template <class T>
  T* service() const {
    auto it = services_.find(serviceKey<T>());
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // App lifecycle hooks for every live component.
  void sendPause(bool paused);
  void sendQuit();

  // Called by components; see Component.
  void scheduleCall(Component& c, const MethodInfo& m, float delay, float interval);
  void cancelCalls(const Component& c, std::string_view method);
  bool hasCall(const Component& c, std::string_view method) const;
  void startRoutine(Component& c, Routine routine);
  void stopRoutines(const Component& c);

 private:
  friend class GameObject;
  friend class Component;
  friend struct ComponentDelete;
  friend struct ObjectDelete;

  struct Call {
    Ref<Component> target;
    const MethodInfo* method;
    double due;
    float interval;  // < 0: once
    uint64_t order;
  };
  struct RunningRoutine {
    Ref<Component> owner;
    Routine routine;
    uint64_t startFrame;
  };
  struct DelayedRemoval {
    Ref<GameObject> object;
    double due;
  };
  struct SceneInfo {
    std::string name;
    bool exists = true;
  };

  void registerHooks(Component& c);
  // The live components of the keyed class, in the order of the objects and of each object's
  // components: the order a walk over every object finds them in. Only the first with `first`.
  void collect(const void* key, bool (*cast)(Component&), bool includeInactive, bool first,
               std::vector<Component*>& out) const;
  void forgetClassOf(Component& c);
  void forgetGoneByClass();
  void componentActivated(Component& c);
  void runStarts();
  void runPhysicsSteps();
  void runList(FrameHook hook);
  // Tells the component's entries whether the frame calls it, whenever one of its flags changes.
  void refreshHooks(const Component& c) {
    const bool called = c.runsHooks();
    for (std::size_t k = 0; k < kFrameHooks; ++k) {
      if (c.hookEntries_[k] != Component::kNoEntry)
        hookLists_[k][c.hookEntries_[k]].run = called ? walkOf(c, static_cast<FrameHook>(k)) : &skipHooks;
    }
  }
  static HookRun walkOf(const Component& c, FrameHook hook);
  // Empties the entries of a component whose memory goes.
  void releaseHooks(Component& c);
  void dropReleasedHooks();
  void runCalls();
  void resumeRoutines(WaitKind kind);
  void resume(Routine::Handle routine, Ref<Component> owner);
  void flushRemovals();
  // Ends a stretch of hooks begun with ++busy_: removals asked for at once during it happen now.
  void endHooks();
  void markForRemoval(GameObject& object);
  void releaseTrees(std::span<GameObject* const> roots);

  const TypeRegistry& types_;
  Random random_;
  Time time_;
  double physicsAccumulator_ = 0;
  // Before the objects: their memory outlives them.
  Pool pool_;
  std::vector<ObjectPtr> objects_;
  // By frame hook: fixedUpdate, update, lateUpdate.
  std::array<std::vector<HookEntry>, kFrameHooks> hookLists_;
  bool hooksReleased_ = false;
  std::vector<Component*> pendingStarts_;
  std::vector<Call> calls_;
  uint64_t callOrder_ = 0;
  std::vector<RunningRoutine> routines_;
  std::vector<DelayedRemoval> delayedRemovals_;
  std::vector<GameObject*> removals_;
  std::vector<Component*> componentRemovals_;
  std::vector<SceneInfo> scenes_;
  int activeScene_ = 0;
  std::vector<System*> systems_;
  // One address per service type; unlike typeid it needs no complete type.
  template <class T>
  static const void* serviceKey() {
    static const char key = 0;
    return &key;
  }
  std::unordered_map<const void*, void*> services_;
  mutable CastMemo casts_;
  // Every component by its description, for searches by class that cost what they find; those of
  // an unregistered class, or a subclass given its base's description, apart.
  std::vector<std::vector<Component*>> byClass_;
  std::vector<Component*> unclassed_;
  std::vector<std::size_t> goneClasses_;
  bool goneUnclassed_ = false;
  bool inFrame_ = false;
  int busy_ = 0;  // frames and creation hooks under way
  bool immediateRemovals_ = false;
  std::uint64_t hookChanges_ = 0;
  std::uint64_t activityChanges_ = 0;
};

template <class T>
T* World::findObjectOfType(bool includeInactive) const {
  std::vector<Component*> found;
  collect(GameObject::classKey<T>(), &GameObject::isA<T>, includeInactive, true, found);
  return found.empty() ? nullptr : GameObject::as<T>(*found.front());
}

template <class T>
std::vector<T*> World::findObjectsOfType(bool includeInactive) const {
  std::vector<Component*> found;
  collect(GameObject::classKey<T>(), &GameObject::isA<T>, includeInactive, false, found);
  std::vector<T*> out;
  out.reserve(found.size());
  for (Component* c : found) out.push_back(GameObject::as<T>(*c));
  return out;
}

}  // namespace engine
