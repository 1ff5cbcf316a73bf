#include "engine/core/world.h"

#include <algorithm>

#include <spdlog/spdlog.h>

namespace engine {
namespace {

// Delays arrive as floats; a microsecond of slack keeps 0.1 s from missing the frame that reaches it.
constexpr double kTimeEpsilon = 1e-6;

const char* nameOf(const Component& c) { return c.typeInfo() ? c.typeInfo()->name.c_str() : "component"; }

}  // namespace

World::World(const TypeRegistry& types, uint64_t seed) : types_(types), random_(seed) {
  scenes_.push_back({"DontDestroyOnLoad"});
  activeScene_ = createScene("Untitled");
}

World::~World() {
  routines_.clear();
  calls_.clear();
  // Children before parents keeps every parent pointer valid while hooks run.
  for (auto& o : objects_) {
    for (auto& c : o->components_) {
      if (c->activeAndEnabled_) {
        c->activeAndEnabled_ = false;
        refreshHooks(*c);
        c->onDisable();
      }
    }
  }
  for (auto& o : objects_) {
    for (auto& c : o->components_) c->onDestroy();
  }
  for (auto& o : objects_) {
    for (System* s : systems_) s->objectRemoved(*o);
  }
  objects_.clear();
}

GameObject& World::createObject(std::string name, GameObject* parent) {
  ObjectPtr object(::new (pool_.allocateEndingMidLine(sizeof(GameObject))) GameObject(*this, std::move(name)));
  GameObject& o = *object;
  o.index_ = objects_.size();
  o.scene_ = activeScene_;
  objects_.push_back(std::move(object));
  if (parent) {
    o.parent_ = parent;
    parent->children_.push_back(&o);
    o.activeInHierarchy_ = parent->activeInHierarchy_;
  }
  return o;
}

void World::initialise(GameObject& root) {
  // Objects removed by these hooks keep their memory until the hooks are done with the tree.
  ++busy_;
  ++activityChanges_;
  // Awake the whole tree first, so that every hook of onEnable sees its siblings awake.
  std::vector<GameObject*> tree{&root};
  for (size_t i = 0; i < tree.size(); ++i) {
    for (auto* c : tree[i]->children_) tree.push_back(c);
  }
  for (GameObject* o : tree) {
    o->initialised_ = true;
    o->activeInHierarchy_ = o->activeSelf_ && (!o->parent_ || o->parent_->activeInHierarchy_);
  }
  for (GameObject* o : tree) {
    if (!o->activeInHierarchy_ || o->removing_) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.awoken_ || c.removing_) continue;
      c.awoken_ = true;
      c.awake();
    }
  }
  for (GameObject* o : tree) {
    if (!o->activeInHierarchy_ || o->removing_) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.enabled_ && !c.activeAndEnabled_ && !c.removing_) componentActivated(c);
    }
  }
  endHooks();
}

void World::endHooks() {
  if (--busy_ == 0 && immediateRemovals_) {
    immediateRemovals_ = false;
    flushRemovals();
  }
}

GameObject& World::spawn(std::string name, GameObject* parent) {
  GameObject& o = createObject(std::move(name), parent);
  initialise(o);
  return o;
}

void World::registerHooks(Component& c) {
  if (!c.type_) c.type_ = types_.of(typeid(c));
  // A class's own walks call its hooks directly, so they take only components of exactly that
  // class; any other takes the virtual call. Searches by class trust what they learnt of the
  // class only for these, too.
  c.exactClass_ = c.type_ && std::type_index(typeid(c)) == c.type_->type;
  if (c.exactClass_) {
    if (c.type_->index >= byClass_.size()) byClass_.resize(c.type_->index + 1);
    byClass_[c.type_->index].push_back(&c);
  } else {
    unclassed_.push_back(&c);
  }
  // A component of an unregistered class is on no list.
  if (!c.type_) return;
  const HookMask hooks = c.type_->hooks;
  constexpr HookMask kBits[kFrameHooks] = {kHookFixedUpdate, kHookUpdate, kHookLateUpdate};
  if (!(hooks & (kBits[0] | kBits[1] | kBits[2]))) return;
  for (std::size_t k = 0; k < kFrameHooks; ++k) {
    if (!(hooks & kBits[k])) continue;
    std::vector<HookEntry>& list = hookLists_[k];
    c.hookEntries_[k] = static_cast<std::uint32_t>(list.size());
    list.push_back({&skipHooks, &c});
  }
  refreshHooks(c);
}

HookRun World::walkOf(const Component& c, FrameHook hook) {
  const HookRuns& runs = c.type_->runs;
  switch (hook) {
    case FrameHook::kFixedUpdate:
      return c.exactClass_ && runs.fixedUpdate ? runs.fixedUpdate : &runHooks<Component, FrameHook::kFixedUpdate>;
    case FrameHook::kUpdate:
      return c.exactClass_ && runs.update ? runs.update : &runHooks<Component, FrameHook::kUpdate>;
    case FrameHook::kLateUpdate:
      return c.exactClass_ && runs.lateUpdate ? runs.lateUpdate : &runHooks<Component, FrameHook::kLateUpdate>;
  }
  return &skipHooks;
}

void World::forgetClassOf(Component& c) {
  if (c.exactClass_) {
    goneClasses_.push_back(c.type_->index);
  } else {
    goneUnclassed_ = true;
  }
}

// Before the memory of the components gone goes: the lists are read for their marks.
void World::forgetGoneByClass() {
  auto gone = [](const Component* c) { return c->gone_; };
  std::sort(goneClasses_.begin(), goneClasses_.end());
  goneClasses_.erase(std::unique(goneClasses_.begin(), goneClasses_.end()), goneClasses_.end());
  for (std::size_t t : goneClasses_) std::erase_if(byClass_[t], gone);
  goneClasses_.clear();
  if (goneUnclassed_) std::erase_if(unclassed_, gone);
  goneUnclassed_ = false;
}

void World::collect(const void* key, bool (*cast)(Component&), bool includeInactive, bool first,
                    std::vector<Component*>& out) const {
  auto live = [includeInactive](const Component* c) {
    const GameObject& o = *c->object_;
    return !c->removing_ && !o.removing_ && (includeInactive || o.activeInHierarchy_);
  };
  for (const auto& list : byClass_) {
    if (list.empty() || !casts_.isA(*list.front(), key, cast)) continue;
    for (Component* c : list) {
      if (live(c)) out.push_back(c);
    }
  }
  for (Component* c : unclassed_) {
    if (live(c) && cast(*c)) out.push_back(c);
  }
  if (out.size() < 2) return;
  // Where a walk over the objects, and over each one's components, meets it.
  using Place = std::pair<std::size_t, std::size_t>;
  auto place = [](const Component* c) {
    const GameObject& o = *c->object_;
    std::size_t i = 0;
    while (o.components_[i].get() != c) ++i;
    return Place{o.index_, i};
  };
  std::vector<std::pair<Place, Component*>> placed;
  placed.reserve(out.size());
  for (Component* c : out) placed.emplace_back(place(c), c);
  if (first) {
    out = {std::min_element(placed.begin(), placed.end())->second};
    return;
  }
  std::sort(placed.begin(), placed.end());
  for (std::size_t i = 0; i < placed.size(); ++i) out[i] = placed[i].second;
}

void World::releaseHooks(Component& c) {
  for (std::size_t k = 0; k < kFrameHooks; ++k) {
    if (c.hookEntries_[k] == Component::kNoEntry) continue;
    hookLists_[k][c.hookEntries_[k]] = {&skipHooks, nullptr};
    c.hookEntries_[k] = Component::kNoEntry;
    hooksReleased_ = true;
  }
}

// Emptied entries leave the lists without their components being read; those that move tell
// their components where they now are.
void World::dropReleasedHooks() {
  if (!hooksReleased_) return;
  hooksReleased_ = false;
  for (std::size_t k = 0; k < kFrameHooks; ++k) {
    std::vector<HookEntry>& list = hookLists_[k];
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (!list[i].component) continue;
      if (kept != i) {
        list[kept] = list[i];
        list[kept].component->hookEntries_[k] = static_cast<std::uint32_t>(kept);
      }
      ++kept;
    }
    list.resize(kept);
  }
}

void World::componentActivated(Component& c) {
  c.activeAndEnabled_ = true;
  refreshHooks(c);
  c.onEnable();
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    pendingStarts_.push_back(&c);
  }
}

void World::runStarts() {
  for (size_t i = 0; i < pendingStarts_.size(); ++i) {
    Component* c = pendingStarts_[i];
    c->startQueued_ = false;
    if (c->removing_ || c->started_ || !c->activeAndEnabled_) continue;
    c->started_ = true;
    refreshHooks(*c);
    c->start();
  }
  pendingStarts_.clear();
}

std::size_t skipHooks(const std::vector<HookEntry>& list, std::size_t i, std::size_t n) {
  const HookEntry* entries = list.data();
  for (++i; i < n && entries[i].run == &skipHooks; ++i) {}
  return i;
}

// The list goes by stretches of one class, each walked by its class's own function.
void World::runList(FrameHook hook) {
  const std::vector<HookEntry>& list = hookLists_[static_cast<std::size_t>(hook)];
  const size_t n = list.size();
  for (size_t i = 0; i < n;) i = list[i].run(list, i, n);
}

void World::setTimeScale(float scale) {
  scale = std::max(scale, 0.0f);
  if (scale == time_.timeScale) return;
  time_.timeScale = scale;
  if (onTimeScale) onTimeScale(scale);
}

void World::frame(double unscaledDt) {
  unscaledDt = std::max(unscaledDt, 0.0);
  inFrame_ = true;
  ++busy_;
  time_.frameCount++;
  time_.unscaledDeltaTime = static_cast<float>(unscaledDt);
  time_.unscaledTime += unscaledDt;
  const double gameDt = std::min(unscaledDt, static_cast<double>(time_.maximumDeltaTime)) * time_.timeScale;
  time_.time += gameDt;

  runStarts();
  runPhysicsSteps();

  time_.deltaTime = static_cast<float>(gameDt);
  runStarts();
  runList(FrameHook::kUpdate);
  for (System* s : systems_) s->afterUpdates();
  runStarts();
  runList(FrameHook::kLateUpdate);

  runCalls();
  resumeRoutines(WaitKind::NextFrame);

  for (auto& d : delayedRemovals_) {
    if (d.object && d.due <= time_.time + kTimeEpsilon) {
      markForRemoval(*d.object);
      d.object = nullptr;
    }
  }
  std::erase_if(delayedRemovals_, [](const DelayedRemoval& d) { return !d.object; });
  inFrame_ = false;
  --busy_;
  flushRemovals();
  for (System* s : systems_) s->endOfFrame();
}

void World::runPhysicsSteps() {
  const float dt = time_.fixedDeltaTime;
  while (time_.fixedTime + dt <= time_.time + kTimeEpsilon) {
    time_.inFixedStep = true;
    time_.deltaTime = dt;
    runStarts();
    runList(FrameHook::kFixedUpdate);
    for (System* s : systems_) s->beforePhysicsStep(dt);
    for (System* s : systems_) s->physicsStep(dt);
    time_.fixedTime += dt;
    time_.inFixedStep = false;
    resumeRoutines(WaitKind::PhysicsStep);
  }
}

void World::scheduleCall(Component& c, const MethodInfo& m, float delay, float interval) {
  calls_.push_back({Ref<Component>(&c), &m, time_.time + std::max(delay, 0.0f), interval, callOrder_++});
}

void World::cancelCalls(const Component& c, std::string_view method) {
  for (auto& call : calls_) {
    if (call.target == &c && (method.empty() || call.method->name == method)) call.target = nullptr;
  }
}

bool World::hasCall(const Component& c, std::string_view method) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& call) {
    return call.target == &c && (method.empty() || call.method->name == method);
  });
}

void World::runCalls() {
  // Due calls fire in order of due time, then of scheduling; calls made now wait for a later pass.
  const size_t n = calls_.size();
  for (;;) {
    size_t best = n;
    for (size_t i = 0; i < n; ++i) {
      const Call& c = calls_[i];
      if (!c.target || c.due > time_.time + kTimeEpsilon) continue;
      if (best == n || c.due < calls_[best].due || (c.due == calls_[best].due && c.order < calls_[best].order))
        best = i;
    }
    if (best == n) break;
    Call& call = calls_[best];
    Component* target = call.target.get();
    const MethodInfo* method = call.method;
    if (call.interval >= 0) {
      call.due += std::max(call.interval, time_.fixedDeltaTime * 0.5f);
      call.order = callOrder_++;
    } else {
      call.target = nullptr;
    }
    if (target->removing_) continue;
    method->call(*target);
  }
  std::erase_if(calls_, [](const Call& c) { return !c.target; });
}

void World::startRoutine(Component& c, Routine routine) {
  if (routine.done() || c.removing_) return;
  auto& promise = routine.handle().promise();
  promise.gameClock = &time_.time;
  promise.unscaledClock = &time_.unscaledTime;
  const Routine::Handle handle = routine.handle();
  routines_.push_back({Ref<Component>(&c), std::move(routine), time_.frameCount});
  resume(handle, Ref<Component>(&c));
}

// Takes the handle and owner by value: a routine that starts routines grows the list it lives in,
// so no reference into that list survives the resume.
void World::resume(Routine::Handle h, Ref<Component> owner) {
  h.resume();
  auto& p = h.promise();
  if (p.error) {
    try {
      std::rethrow_exception(p.error);
    } catch (const std::exception& e) {
      spdlog::error("a routine of {} failed: {}", owner ? nameOf(*owner) : "a removed component", e.what());
    }
    p.error = nullptr;
  }
}

void World::resumeRoutines(WaitKind kind) {
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RunningRoutine& r = routines_[i];
    if (!r.owner || r.owner->removing_ || r.routine.done()) continue;
    const auto& p = r.routine.handle().promise();
    bool due = false;
    if (kind == WaitKind::PhysicsStep) {
      due = p.wait == WaitKind::PhysicsStep;
    } else if (r.startFrame < time_.frameCount) {
      due = p.wait == WaitKind::NextFrame ||
            (p.wait == WaitKind::GameSeconds && time_.time + kTimeEpsilon >= p.until) ||
            (p.wait == WaitKind::UnscaledSeconds && time_.unscaledTime + kTimeEpsilon >= p.until);
    }
    if (!due) continue;
    r.startFrame = time_.frameCount;
    resume(r.routine.handle(), r.owner);
  }
  std::erase_if(routines_, [](const RunningRoutine& r) { return !r.owner || r.owner->removing_ || r.routine.done(); });
}

void World::stopRoutines(const Component& c) {
  for (auto& r : routines_) {
    if (r.owner == &c) r.owner = nullptr;
  }
}

void World::destroy(GameObject& object, float delayGameSeconds) {
  if (object.removing_) return;
  if (delayGameSeconds > 0) {
    delayedRemovals_.push_back({Ref<GameObject>(&object), time_.time + delayGameSeconds});
    return;
  }
  markForRemoval(object);
}

void World::destroy(Component& component) {
  if (component.removing_) return;
  component.removing_ = true;
  refreshHooks(component);
  componentRemovals_.push_back(&component);
}

void World::markForRemoval(GameObject& object) {
  if (object.removing_) return;
  std::vector<GameObject*> stack{&object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->removing_ = true;
    for (auto& c : o->components_) {
      c->removing_ = true;
      refreshHooks(*c);
    }
    for (auto* child : o->children_) stack.push_back(child);
  }
  removals_.push_back(&object);
}

void World::destroyImmediate(GameObject& object) {
  markForRemoval(object);
  // While a frame or creation hooks walk the lists and trees, the memory stays until they are done.
  if (busy_ == 0) {
    flushRemovals();
  } else if (!inFrame_) {
    immediateRemovals_ = true;
  }
}

// Hooks first, tree by tree, while every object still exists; then the trees leave their
// surviving parents, one pass over each parent's children however many of them go; then memory,
// leaves first.
void World::releaseTrees(std::span<GameObject* const> roots) {
  std::vector<GameObject*> tree;
  bool startsGo = false;
  for (GameObject* root : roots) {
    const size_t first = tree.size();
    tree.push_back(root);
    for (size_t i = first; i < tree.size(); ++i) {
      for (auto* c : tree[i]->children_) {
        c->removing_ = true;
        tree.push_back(c);
      }
    }
    // The hooks may make objects under the tree: those go with it, and their hooks run in turn.
    for (size_t done = first; done < tree.size();) {
      const size_t end = tree.size();
      for (size_t i = done; i < end; ++i) {
        for (auto& c : tree[i]->components_) {
          if (c->activeAndEnabled_) {
            c->activeAndEnabled_ = false;
            c->onDisable();
          }
        }
      }
      for (size_t i = done; i < end; ++i) {
        GameObject* o = tree[i];
        for (auto& c : o->components_) {
          if (c->awoken_) c->onDestroy();
          // Marked as it dies, so that the mark alone tells the dead: one made under the tree
          // after the tree was marked is not marked yet.
          c->removing_ = true;
          c->die();
          forgetClassOf(*c);
          startsGo |= c->startQueued_;
          releaseHooks(*c);
        }
        o->die();
        for (System* s : systems_) s->objectRemoved(*o);
      }
      done = end;
      for (size_t i = first; i < tree.size(); ++i) {
        for (auto* c : tree[i]->children_) {
          if (c->removing_) continue;
          c->removing_ = true;
          tree.push_back(c);
        }
      }
    }
  }
  // A component made under a marked object after the mark, in a late hook, is not marked itself
  // but goes with the tree: its start, due next frame, must leave while its memory is still here.
  if (startsGo) std::erase_if(pendingStarts_, [](const Component* c) { return c->gone_; });
  std::vector<GameObject*> parents;
  for (GameObject* root : roots) {
    if (root->parent_) parents.push_back(root->parent_);
  }
  std::sort(parents.begin(), parents.end());
  parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
  // A surviving parent's children that are marked are exactly the roots going now.
  for (GameObject* p : parents) std::erase_if(p->children_, [](const GameObject* c) { return c->removing_; });
  for (GameObject* root : roots) root->parent_ = nullptr;
  forgetGoneByClass();
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    GameObject* o = *it;
    const size_t index = o->index_;
    if (index != objects_.size() - 1) {
      std::swap(objects_[index], objects_.back());
      objects_[index]->index_ = index;
    }
    objects_.pop_back();
  }
}

void World::flushRemovals() {
  if (removals_.empty() && componentRemovals_.empty()) return;
  // Components on their own first; their objects may be going too.
  auto lone = std::move(componentRemovals_);
  componentRemovals_.clear();
  auto roots = std::move(removals_);
  removals_.clear();

  std::erase_if(pendingStarts_, [](Component* c) { return c->removing_; });
  std::erase_if(routines_, [](const RunningRoutine& r) { return !r.owner || r.owner->removing_; });

  // Hooks first, then memory: the searches by class let go of all of them in one pass between.
  std::vector<Component*> gone;
  for (Component* c : lone) {
    GameObject& o = *c->object_;
    if (o.removing_) continue;  // goes with its object
    if (c->activeAndEnabled_) {
      c->activeAndEnabled_ = false;
      c->onDisable();
    }
    if (c->awoken_) c->onDestroy();
    c->die();
    forgetClassOf(*c);
    releaseHooks(*c);
    gone.push_back(c);
  }
  forgetGoneByClass();
  for (Component* c : gone) {
    GameObject& o = *c->object_;
    std::erase_if(o.components_, [c](const ComponentPtr& p) { return p.get() == c; });
    o.recountHooks();
  }
  // A root inside another removed tree goes with that tree: only marking a tree marks a parent.
  std::erase_if(roots, [](const GameObject* root) { return root->parent_ && root->parent_->removing_; });
  releaseTrees(roots);
  dropReleasedHooks();
  // Hooks of removed objects may have removed more.
  flushRemovals();
}

int World::createScene(std::string name) {
  scenes_.push_back({std::move(name)});
  return static_cast<int>(scenes_.size() - 1);
}

const std::string& World::sceneName(int scene) const { return scenes_.at(static_cast<size_t>(scene)).name; }

bool World::sceneExists(int scene) const {
  return scene >= 0 && static_cast<size_t>(scene) < scenes_.size() && scenes_[static_cast<size_t>(scene)].exists;
}

void World::destroyScene(int scene) {
  if (!sceneExists(scene) || scene == kPersistentScene) return;
  for (const auto& o : objects_) {
    if (!o->parent_ && o->scene_ == scene) markForRemoval(*o);
  }
  if (busy_ == 0) flushRemovals();
  scenes_[static_cast<size_t>(scene)].exists = false;
}

void World::clear() {
  routines_.clear();
  calls_.clear();
  for (const auto& o : objects_) {
    if (!o->parent_) markForRemoval(*o);
  }
  flushRemovals();
}

void World::dontDestroyOnLoad(GameObject& object) { object.root().scene_ = kPersistentScene; }

GameObject* World::find(std::string_view name) const {
  for (const auto& o : objects_) {
    if (!o->destroyed() && o->activeInHierarchy() && o->name() == name) return o.get();
  }
  return nullptr;
}

void World::removeSystem(System& system) { std::erase(systems_, &system); }

void World::sendPause(bool paused) {
  for (size_t i = 0; i < objects_.size(); ++i) {
    for (auto& c : objects_[i]->components_) {
      if (c->activeAndEnabled_ && !c->removing_) c->onApplicationPause(paused);
    }
  }
}

void World::sendQuit() {
  for (size_t i = 0; i < objects_.size(); ++i) {
    for (auto& c : objects_[i]->components_) {
      if (c->activeAndEnabled_ && !c->removing_) c->onApplicationQuit();
    }
  }
}

}  // namespace engine
