/*
 * Keeps an object's transform, place in the hierarchy, active state and components in step with
 * each other and with its world. Moving an object marks cached world poses stale down the tree,
 * and the next read rebuilds them from the parent down. Activity also flows from parent to child,
 * running component hooks on the way. Hooks may call back into the object, so flags are set before
 * a hook runs and checked again after it.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/euler.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

GameObject::~GameObject() = default;

// A pool size of zero marks a component that came from plain new; any other value is the size of
// its block in the world's pool.
void ComponentDelete::operator()(Component* c) const {
  if (c->poolSize_ == 0) {
    std::default_delete<Component>{}(c);
    return;
  }
  // The pool and the size are reached through the component itself, so both are read before its
  // destructor runs.
  Pool& pool = c->object_->world_->pool_;
  const size_t size = c->poolSize_;
  c->~Component();
  pool.free(c, size);
}

void ObjectDelete::operator()(GameObject* o) const {
  Pool& pool = o->world_->pool_;
  o->~GameObject();
  pool.freeEndingMidLine(o, sizeof(GameObject));
}

void GameObject::setName(std::string name) {
  name_ = std::move(name);
  ++world_->activityChanges_;
}

// Only a root's scene number counts, so the walk goes to the top of the tree.
int GameObject::scene() const {
  const GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->scene_;
}

GameObject& GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  updateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

// An object is active in the hierarchy when its own flag and its parent's state are both true. If
// the result is unchanged, the walk stops, because children depend on this object only through
// that result.
void GameObject::updateActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  ++world_->activityChanges_;
  if (initialised_) {
    // Walks by index and reads the size again each time, since a hook may add components and move
    // the list's storage.
    for (size_t i = 0; i < components_.size(); ++i) {
      Component& c = *components_[i];
      if (c.removing_) continue;
      if (now) {
        // A component added while the object was inactive gets its awake here, on first
        // activation, and the flag keeps it from running twice.
        if (!c.awoken_) {
          c.awoken_ = true;
          c.awake();
        }
        if (c.enabled_ && !c.activeAndEnabled_) world_->componentActivated(c);
      } else if (c.activeAndEnabled_) {
        c.activeAndEnabled_ = false;
        world_->refreshHooks(c);
        world_->stopRoutines(c);
        c.onDisable();
      }
    }
  }
  // Passes the member rather than the local value: a hook above may have switched this object
  // again, and children must follow its latest state.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->updateActiveInHierarchy(activeInHierarchy_);
}

// The angles read back may differ from those set while meaning the same rotation: (100, 0, 0)
// comes back as about (80, 180, 180), because the X angle is recovered with asin.
glm::vec3 GameObject::localEulerAngles() const { return eulerFromQuat(localRotation_); }
void GameObject::setLocalEulerAngles(glm::vec3 degrees) { setLocalRotation(quatFromEuler(degrees)); }

// Translate * rotate * scale, written out: the same numbers without a general matrix product.
glm::mat4 GameObject::localMatrix() const {
  glm::mat4 m = glm::mat4_cast(localRotation_);
  // Scaling the rotation's columns applies the scale before the rotation.
  m[0] *= localScale_.x;
  m[1] *= localScale_.y;
  m[2] *= localScale_.z;
  m[3] = glm::vec4(localPosition_, 1);
  return m;
}

void GameObject::refreshPose() const {
  // The same products, in the same order, as walking the parent chain on every read.
  const glm::mat4 local = localMatrix();
  if (parent_) {
    // This call refreshes a stale parent first, and so on up the chain, so a fresh pose does not
    // sit below a stale one.
    const WorldPose& above = parent_->worldPose();
    pose_.matrix = above.matrix * local;
    pose_.position = glm::vec3(above.matrix * glm::vec4(localPosition_, 1));
    pose_.rotation = above.rotation * localRotation_;
    pose_.scale = above.scale * localScale_;
  } else {
    pose_ = {local, localRotation_, localPosition_, localScale_};
  }
  poseStale_ = false;
}

void GameObject::markTreeMoved() {
  poseStale_ = true;
  for (GameObject* c : children_) c->markMoved();
}

void GameObject::setPosition(glm::vec3 p) {
  setLocalPosition(parent_ ? glm::vec3(glm::inverse(parent_->localToWorld()) * glm::vec4(p, 1)) : p);
}

void GameObject::setRotation(glm::quat q) {
  // World rotation is parent * local, so the local one is inverse(parent) * q.
  setLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q);
}

glm::vec3 GameObject::eulerAngles() const { return eulerFromQuat(rotation()); }
void GameObject::setEulerAngles(glm::vec3 degrees) { setRotation(quatFromEuler(degrees)); }

glm::vec3 GameObject::transformPoint(glm::vec3 local) const { return glm::vec3(localToWorld() * glm::vec4(local, 1)); }

glm::vec3 GameObject::inverseTransformPoint(glm::vec3 world) const {
  return glm::vec3(glm::inverse(localToWorld()) * glm::vec4(world, 1));
}

glm::vec3 GameObject::transformDirection(glm::vec3 local) const { return rotation() * local; }

void GameObject::setParent(GameObject* parent, bool keepWorldPose) {
  // Refuses a parent that is this object or lies below it, which would close a loop and make the
  // walks to the root endless.
  if (parent == parent_ || parent == this || (parent && parent->isChildOf(*this))) return;
  // The world pose and the scene are read through the old parent chain, so they must be taken
  // before the links change.
  const glm::vec3 worldPosition = position();
  const glm::quat worldRotation = rotation();
  const glm::vec3 worldScale = lossyScale();
  const int oldScene = scene();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  markMoved();
  if (parent_) {
    parent_->children_.push_back(this);
  } else {
    // A new root needs its own scene number; it takes that of the tree it left.
    scene_ = oldScene;
  }
  if (keepWorldPose) {
    setPosition(worldPosition);
    setRotation(worldRotation);
    const glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1);
    // A world scale of 6 under a parent scale of 2 gives a local scale of 3. An axis on which the
    // parent's scale is 0 gets 0 instead of a division by zero.
    setLocalScale(glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                            parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                            parentScale.z != 0 ? worldScale.z / parentScale.z : 0));
  }
  // Comes last, so hooks that run on a change of activity see the new parent and the final pose.
  updateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

bool GameObject::isChildOf(const GameObject& ancestor) const {
  for (const GameObject* o = parent_; o; o = o->parent_) {
    if (o == &ancestor) return true;
  }
  return false;
}

// "A/B" finds the child A, then B among A's children. The first live child with a matching name is
// taken and its siblings are not tried if the rest of the path fails. An empty path returns this
// object.
GameObject* GameObject::findChild(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto* c : at->children_) {
      if (!c->destroyed() && c->name_ == part) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(at);
}

Component& GameObject::addComponent(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.object_ = this;
  components_.push_back(ComponentPtr(component.release()));
  attach(c);
  return c;
}

Component& GameObject::addComponent(std::unique_ptr<Component> component, const TypeInfo& type) {
  // Set before the component is attached, because attaching registers its hooks and may run awake.
  component->type_ = &type;
  return addComponent(std::move(component));
}

Component& GameObject::addComponent(const TypeInfo& type) {
  if (!type.construct) return addComponent(type.create(), type);
  void* at = componentMemory(type.size);
  Component* c = nullptr;
  try {
    c = type.construct(at);
  } catch (...) {
    // The constructor threw, so no component owns the block and it must be handed back here.
    freeComponentMemory(at, type.size);
    throw;
  }
  c->type_ = &type;
  adopt(*c, type.size);
  return *c;
}

void* GameObject::componentMemory(size_t size) { return world_->pool_.allocate(size); }
void GameObject::freeComponentMemory(void* memory, size_t size) { world_->pool_.free(memory, size); }

void GameObject::adopt(Component& c, size_t size) {
  c.object_ = this;
  // The size must be recorded before the owning pointer can delete the component, as it selects
  // the pool path in ComponentDelete.
  c.poolSize_ = static_cast<std::uint32_t>(size);
  components_.push_back(ComponentPtr(&c));
  attach(c);
}

// On an object that is inactive or not yet initialised, this only records the component and its
// hooks; awake waits.
void GameObject::attach(Component& c) {
  c.object_ = this;
  ++changes_;
  ++world_->hookChanges_;
  world_->registerHooks(c);
  componentHooks_ |= c.hooks();
  if (!initialised_ || !activeInHierarchy_) return;
  // A hook that removes this object at once (a second copy of a single-instance manager) leaves
  // its memory until the hooks are done with it.
  ++world_->busy_;
  c.awoken_ = true;
  c.awake();
  // Tested after awake, which may have disabled or removed the component.
  if (c.enabled_ && !c.removing_) world_->componentActivated(c);
  world_->endHooks();
}

void GameObject::recountHooks() {
  ++changes_;
  ++world_->hookChanges_;
  // Rebuilt from nothing, since a bit cannot simply be cleared when a component goes: another may
  // take the same hook.
  componentHooks_ = 0;
  for (const auto& c : components_) componentHooks_ |= c->hooks();
}

size_t GameObject::nextComponent(size_t from, const void* key, bool (*cast)(Component&)) const {
  CastMemo& memo = world_->casts_;
  for (size_t i = from; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.removing_) continue;
    // The memoised answer is used only for components marked as having an exact class; others are
    // cast each time.
    if (c.exactClass_ ? memo.isA(c, key, cast) : cast(c)) return i;
  }
  return components_.size();
}

void GameObject::removeComponent(Component& component) { world_->destroy(component); }

template <class Fn>
void GameObject::forLiveComponents(Fn&& fn) {
  // Tracks whether this object still exists after a handler returns; it is tested before
  // removing_, which may be read only while the object lives.
  Ref<GameObject> self(this);
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.removing_ || !c.activeAndEnabled_) continue;
    fn(c);
    if (!self || removing_) return;  // a handler removed this object
  }
}

void GameObject::sendCollisionEnter(const Collision& c) {
  forLiveComponents([&](Component& comp) { comp.onCollisionEnter(c); });
}
void GameObject::sendCollisionStay(const Collision& c) {
  forLiveComponents([&](Component& comp) { comp.onCollisionStay(c); });
}
void GameObject::sendCollisionExit(const Collision& c) {
  forLiveComponents([&](Component& comp) { comp.onCollisionExit(c); });
}
void GameObject::sendTriggerEnter(const Collision& c) {
  forLiveComponents([&](Component& comp) { comp.onTriggerEnter(c); });
}
void GameObject::sendTriggerExit(const Collision& c) {
  forLiveComponents([&](Component& comp) { comp.onTriggerExit(c); });
}
void GameObject::sendVisible(bool visible) {
  forLiveComponents([&](Component& comp) { visible ? comp.onBecameVisible() : comp.onBecameInvisible(); });
}

}  // namespace engine
