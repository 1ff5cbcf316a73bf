#pragma once

#include <optional>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/scene/physics_components.h"

namespace engine::physics {

// Ties the physics world to the scene: bodies follow or lead their objects, contacts reach the
// components of both objects after each step.
class PhysicsSystem : public System {
 public:
  explicit PhysicsSystem(World& world);
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  PhysicsWorld& physics() { return physics_; }

  void beforePhysicsStep(float dt) override;
  void physicsStep(float dt) override;

  struct Hit {
    GameObject* object = nullptr;
    glm::vec3 point{0};
    glm::vec3 normal{0};
    float distance = 0;
  };
  // Where the dynamic bodies are drawn this frame: between their poses before and after the last
  // step, as far as game time has gone on past that step. `shift` takes a body object's world pose,
  // and the poses of everything under it down to the next body, to the drawn ones. A body that
  // stands still, or that code placed since the step, has none: it is drawn where it is. Sorted by
  // object; empty while nothing moves.
  struct DrawShift {
    const GameObject* object = nullptr;
    glm::mat4 shift{1};
  };
  std::span<const DrawShift> drawShifts();

  std::optional<Hit> raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, LayerMask mask = allLayers,
                             bool hitTriggers = false) const;

  // For the components.
  void attach(Rigidbody& body);
  void detach(Rigidbody& body);
  void attach(BoxCollider& collider);
  void detach(BoxCollider& collider);
  void syncPose(Rigidbody& body);

 private:
  struct Entry {
    Ref<GameObject> object;
    BodyId body;
    bool ownedByCollider = false;
    Pose written;  // the pose last given to or taken from the object
    Pose before;   // where the last step took the body from; the same as `written` once code sets the pose
    int layer = 0;
    size_t components = 0;   // a component came or went: who listens may have changed
    std::uint32_t seen = 0;  // the object's change count when all of the above last matched it
  };

  std::uint64_t track(GameObject& object, BodyId body, bool ownedByCollider);
  void untrack(BodyId body);
  Entry* entryOf(BodyId body);
  GameObject* objectOf(std::uint64_t userData) const;
  void addBoxes(Rigidbody& body, GameObject& at);
  BoxDesc boxDesc(const BoxCollider& collider, const GameObject& bodyObject) const;
  void dispatch();
  void listDynamic();

  World& world_;
  PhysicsWorld physics_;
  std::vector<Entry> entries_;  // slot = userData - 1
  std::vector<std::uint64_t> free_;
  // Entries of dynamic bodies, in slot order: the ones a step moves. Made again when the physics
  // world's bodies or their motions change.
  std::vector<std::uint32_t> dynamic_;
  std::uint64_t dynamicAt_ = ~std::uint64_t{0};
  std::vector<std::uint32_t> drawOrder_;  // the same entries by object address, for drawShifts
  std::vector<DrawShift> shifts_;
  std::vector<BoxCollider*> colliders_;  // addBoxes' scratch, used up before it goes down a level
};

}  // namespace engine::physics
