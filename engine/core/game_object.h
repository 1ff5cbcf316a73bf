#pragma once

#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/field_io.h"
#include "engine/core/pool.h"
#include "engine/core/ref.h"

namespace engine {

class World;
class GameObject;

// Calls an object's destructor and gives its memory back to its world's pool.
struct ObjectDelete {
  void operator()(GameObject* o) const;
};
using ObjectPtr = std::unique_ptr<GameObject, ObjectDelete>;

// A scene object: name, tag, physics layer, active flag, place in the hierarchy, transform and
// components. Objects are made and removed by the World, which owns them.
class GameObject {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& name() const { return name_; }
  void setName(std::string name);
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) {
    layer_ = layer;
    ++changes_;
  }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);
  // Marked before its flag goes down, as a component is.
  bool destroyed() const { return removing_; }

  // Scene this object's root belongs to.
  int scene() const;

  // Transform. Positions and rotations are world-space unless named local.
  glm::vec3 localPosition() const { return localPosition_; }
  glm::quat localRotation() const { return localRotation_; }
  glm::vec3 localScale() const { return localScale_; }
  void setLocalPosition(glm::vec3 p) {
    localPosition_ = p;
    markMoved();
  }
  void setLocalRotation(glm::quat q) {
    localRotation_ = q;
    markMoved();
  }
  void setLocalScale(glm::vec3 s) {
    localScale_ = s;
    markMoved();
  }
  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(glm::vec3 degrees);

  glm::vec3 position() const { return parent_ ? worldPose().position : localPosition_; }
  void setPosition(glm::vec3 p);
  glm::quat rotation() const { return parent_ ? worldPose().rotation : localRotation_; }
  void setRotation(glm::quat q);
  glm::vec3 eulerAngles() const;
  void setEulerAngles(glm::vec3 degrees);
  glm::vec3 lossyScale() const { return parent_ ? worldPose().scale : localScale_; }

  glm::mat4 localMatrix() const;
  glm::mat4 localToWorld() const { return worldPose().matrix; }
  glm::vec3 transformPoint(glm::vec3 local) const;
  glm::vec3 inverseTransformPoint(glm::vec3 world) const;
  glm::vec3 transformDirection(glm::vec3 local) const;
  glm::vec3 right() const { return transformDirection({1, 0, 0}); }
  glm::vec3 up() const { return transformDirection({0, 1, 0}); }
  glm::vec3 forward() const { return transformDirection({0, 0, 1}); }
  void translate(glm::vec3 worldOffset) { setPosition(position() + worldOffset); }

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  void setParent(GameObject* parent, bool keepWorldPose = true);
  std::span<GameObject* const> children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  GameObject* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  // A direct child by name, or a descendant by slash path ("Kol/El").
  GameObject* findChild(std::string_view path) const;
  bool isChildOf(const GameObject& ancestor) const;
  GameObject& root();

  // Components.
  template <class T, class... Args>
  T& addComponent(Args&&... args);
  Component& addComponent(std::unique_ptr<Component> component);
  // For builders that made it from its class's description: no look-up of the class follows.
  Component& addComponent(std::unique_ptr<Component> component, const TypeInfo& type);
  // Makes one of the described class beside this object, in its world's pool.
  Component& addComponent(const TypeInfo& type);
  // Makes room for `count` more components without growing the list one by one.
  void reserveComponents(size_t count) { components_.reserve(components_.size() + count); }
  void removeComponent(Component& component);  // at the end of the frame

  template <class T>
  T* getComponent() const;
  template <class T>
  void getComponents(std::vector<T*>& out) const;
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T>
  T* getComponentInParent() const;
  std::span<const ComponentPtr> components() const { return components_; }
  // The hooks its components take; a component of an unregistered class may take any.
  HookMask componentHooks() const { return componentHooks_; }

  // Moves on when the layer is set, a component comes or goes, or the world pose changes after
  // it was last read: a system that keeps a copy of the object compares it instead of the pose.
  std::uint32_t changeCount() const { return changes_; }

  // Contact and visibility hooks of every live component of this object.
  void sendCollisionEnter(const Collision& c);
  void sendCollisionStay(const Collision& c);
  void sendCollisionExit(const Collision& c);
  void sendTriggerEnter(const Collision& c);
  void sendTriggerExit(const Collision& c);
  void sendVisible(bool visible);

  World& world() const { return *world_; }
  const std::shared_ptr<bool>& aliveToken() const { return alive_.token(!gone_); }

 private:
  friend class World;
  friend class Component;
  friend struct ComponentDelete;
  friend struct ObjectDelete;
  GameObject(World& world, std::string name);

  // The world transform, kept until this object or one above it moves. A stale pose implies
  // stale poses below, so marking stops at the first object already marked.
  struct WorldPose {
    glm::mat4 matrix{1};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 position{0};
    glm::vec3 scale{1};
  };
  const WorldPose& worldPose() const {
    if (poseStale_) refreshPose();
    return pose_;
  }
  void refreshPose() const;
  void markMoved() {
    ++changes_;
    if (!poseStale_) markTreeMoved();
  }
  void markTreeMoved();

  // One address for each class searched for.
  template <class T>
  static const void* classKey() {
    static const char key = 0;
    return &key;
  }
  template <class T>
  static bool isA(Component& c);
  // A component known to be a T: a plain downcast where the language allows one.
  template <class T>
  static T* as(Component& c);
  // The first live component from `from` on that is of the keyed class, or components().size().
  size_t nextComponent(size_t from, const void* key, bool (*cast)(Component&)) const;
  Component* firstComponent(const void* key, bool (*cast)(Component&)) const {
    const size_t i = nextComponent(0, key, cast);
    return i < components_.size() ? components_[i].get() : nullptr;
  }

  void updateActiveInHierarchy(bool parentActive);
  void attach(Component& c);
  void* componentMemory(size_t size);
  void freeComponentMemory(void* memory, size_t size);
  // Takes a component made in componentMemory.
  void adopt(Component& c, size_t size);
  void recountHooks();
  template <class Fn>
  void forLiveComponents(Fn&& fn);

  void die() {
    gone_ = true;
    alive_.kill();
  }

  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1};
  int layer_ = 0;
  GameObject* parent_ = nullptr;
  World* world_;
  std::vector<GameObject*> children_;
  std::vector<ComponentPtr> components_;
  size_t index_ = 0;  // slot in the world's object list
  int scene_ = 0;
  HookMask componentHooks_ = 0;
  mutable WorldPose pose_;
  std::string name_;
  std::string tag_ = "Untagged";
  Alive alive_;
  bool initialised_ = false;  // creation hooks have run
  bool gone_ = false;         // its hooks are done and its memory goes
  // What a frame touches most comes last: moving an object reads and writes these 20 bytes, and
  // the world places an object so that they share a cache line with the head of the component
  // made right after it.
  glm::vec3 localPosition_{0};
  std::uint32_t changes_ = 0;
  mutable bool poseStale_ = true;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool removing_ = false;
};

template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
  if constexpr (alignof(T) > Pool::kAlign) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    addComponent(std::unique_ptr<Component>(std::move(component)));
    return ref;
  } else {
    void* at = componentMemory(sizeof(T));
    T* t = nullptr;
    try {
      t = ::new (at) T(std::forward<Args>(args)...);
    } catch (...) {
      freeComponentMemory(at, sizeof(T));
      throw;
    }
    adopt(*t, sizeof(T));
    return *t;
  }
}

template <class T>
bool GameObject::isA(Component& c) {
  if constexpr (std::is_base_of_v<T, Component>) {
    return true;
  } else {
    return dynamic_cast<T*>(&c) != nullptr;
  }
}

template <class T>
T* GameObject::as(Component& c) {
  if constexpr (requires { static_cast<T*>(&c); }) {
    return static_cast<T*>(&c);
  } else {
    return dynamic_cast<T*>(&c);
  }
}

template <class T>
T* GameObject::getComponent() const {
  Component* c = firstComponent(classKey<T>(), &isA<T>);
  return c ? as<T>(*c) : nullptr;
}

template <class T>
void GameObject::getComponents(std::vector<T*>& out) const {
  for (size_t i = 0; (i = nextComponent(i, classKey<T>(), &isA<T>)) < components_.size(); ++i)
    out.push_back(as<T>(*components_[i]));
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (auto* t = getComponent<T>()) return t;
  for (auto* c : children_) {
    if (auto* t = c->getComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
void GameObject::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  getComponents(out);
  for (auto* c : children_) c->getComponentsInChildren(out, includeInactive);
}

template <class T>
T* GameObject::getComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_) {
    if (auto* t = o->getComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
requires(!std::is_same_v<T, GameObject>) void readField(const nlohmann::json& v, Ref<T>& out, FieldContext& ctx) {
  if (v.is_null()) {
    out = nullptr;
    return;
  }
  if (!v.is_string()) throw FieldError("expected an object name");
  GameObject* object = ctx.findObject(v.get<std::string>());
  if (!object) throw FieldError("no object named '" + v.get<std::string>() + "'");
  T* component = object->getComponent<T>();
  if (!component) throw FieldError("object '" + v.get<std::string>() + "' has no such component");
  out = component;
}

}  // namespace engine
