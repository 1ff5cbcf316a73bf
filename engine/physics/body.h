#pragma once

#include "engine/physics/physics_types.h"
#include "engine/physics/slot_list.h"
#include "engine/physics/slot_map.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <utility>
#include <vector>

namespace engine::physics {

// Bodies and box shapes come from their world's pool: a level's worth of them goes and comes back
// at every reset, and the general heap would pay for each large block by merging all the small
// ones freed since the last.
template <class T>
struct PoolDeleter {
  std::pmr::memory_resource* pool = nullptr;
  void operator()(T* p) const {
    p->~T();
    pool->deallocate(p, sizeof(T), alignof(T));
  }
};
template <class T>
using PoolPtr = std::unique_ptr<T, PoolDeleter<T>>;

template <class T, class... Args>
PoolPtr<T> makePooled(std::pmr::memory_resource& pool, Args&&... args) {
  void* memory = pool.allocate(sizeof(T), alignof(T));
  try {
    return PoolPtr<T>(new (memory) T(std::forward<Args>(args)...), PoolDeleter<T>{&pool});
  } catch (...) {
    pool.deallocate(memory, sizeof(T), alignof(T));
    throw;
  }
}

struct Box {
  BodyId body;
  BoxDesc desc;
  PoolPtr<btBoxShape> shape;
};

using BoxMap = SlotMap<Box, BoxId>;

// The boxes of one Bullet collision object of a body. A part with one box uses that box's shape
// directly (Bullet's box-box path is much cheaper than a compound); a part with several has a
// compound, made when it first needs one, that holds the boxes as children in the order of
// `boxes`, so a contact's child index names the box. A part without boxes shows its world's empty
// shape: most bodies never need a compound, and a level's worth of them is made and freed at
// every reset.
struct BodyPart {
  SlotList boxes;  // box slots
  std::unique_ptr<btCompoundShape> compound;
  btVector3 offset{0, 0, 0};  // the collision object's frame, relative to the body origin
};

// A body is up to two collision objects: its solid boxes on the rigid body, and its trigger boxes
// on a collision object without contact response that follows the rigid body. Bullet can only
// switch contact response off for a whole object, and boxes switch between the two.
//
// The rigid body sits at the centre of mass of the solid boxes, as Bullet wants it; the body
// origin (what Pose means) is that frame shifted back by solid.offset.
struct Body {
  // `empty` is the shape of a part without boxes; it outlives the body.
  Body(BodyId id, const BodyDesc& desc, btCollisionShape& empty);
  Body(const Body&) = delete;
  Body& operator=(const Body&) = delete;

  BodyId id;
  Motion motion;
  float mass;
  bool useGravity;
  int layer;
  std::uint64_t userData;
  bool listensToTriggers;
  bool entering = false;  // new or given boxes: waiting to be put into Bullet as it now is
  bool leaving = false;   // destroyed, waiting for the sweep that takes it out of Bullet
  int sweepIndex = -1;    // its place among Bullet's moving bodies during that sweep
  btVector3 localInertia{1, 1, 1};
  // Velocities as the last step began: contacts report how bodies met, not how the solver
  // left them.
  btVector3 linearBefore{0, 0, 0};
  btVector3 angularBefore{0, 0, 0};

  BodyPart solid;
  BodyPart triggers;
  btRigidBody rigid;
  btCollisionObject triggerObject;

  BodyPart& part(bool trigger) { return trigger ? triggers : solid; }
  const BodyPart& part(bool trigger) const { return trigger ? triggers : solid; }

  btTransform origin() const;
  btVector3 approachVelocityAt(const btVector3& point) const;
  void placeAt(const btTransform& origin, bool teleport);
};

using BodyPtr = PoolPtr<Body>;

// Which body a Bullet collision object belongs to, and whether it is that body's trigger part.
inline Body& bodyOf(const btCollisionObject& object) { return *static_cast<Body*>(object.getUserPointer()); }
inline bool isTriggerPart(const btCollisionObject& object) { return object.getUserIndex() == 1; }

// Gives a box shape new half extents in place, with a margin that stays inside small boxes.
void resizeBoxShape(btBoxShape& shape, glm::vec3 halfExtents);

// Puts the parts' box shapes on their collision objects after boxes came or went; `empty` goes
// on a part without boxes.
void rebuildShapes(Body& body, BoxMap& boxes, btCollisionShape& empty);

// Recomputes centre of mass, inertia and child placements from the boxes' sizes and centres,
// keeping the body origin where it is.
void updateGeometry(Body& body, BoxMap& boxes);

// Applies mass, collision flags, sleeping and gravity for the body's motion.
void configureMotion(Body& body, const btVector3& gravity);

}  // namespace engine::physics
