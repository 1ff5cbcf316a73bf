#pragma once

#include "engine/physics/block_pool.h"
#include "engine/physics/body.h"
#include "engine/physics/contact_ledger.h"
#include "engine/physics/pair_cache.h"
#include "engine/physics/pair_filter.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/slot_index.h"
#include "engine/physics/slot_map.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace engine::physics {

struct Hinge {
  std::unique_ptr<btHingeConstraint> constraint;
  BodyId a;
  BodyId b;  // invalid: fixed in the world
  // Hinge frames relative to each body's origin (b's is in the world without b), so that they
  // survive changes of the bodies' centres of mass.
  btTransform frameInA;
  btTransform frameInB;
};

// What PhysicsWorld keeps: the Bullet world, our bodies, boxes and hinges, and the contact
// ledger, with the bookkeeping that keeps Bullet in line with them.
// Kinematic bodies sleep while they stand still, but their pairs are looked at as if they were
// awake, so that a still trigger or platform meets a body resting on it just as a moving one does.
class Dispatcher final : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    if (!awake(*a) && !awake(*b)) return false;
    return a->checkCollideWith(b) && b->checkCollideWith(a);
  }

 private:
  static bool awake(const btCollisionObject& o) { return o.isActive() || bodyOf(o).motion == Motion::Kinematic; }
};

struct PhysicsWorld::Impl {
  explicit Impl(glm::vec3 gravity);
  ~Impl();

  Body* body(BodyId id) {
    auto* b = bodies.get(id);
    return b ? b->get() : nullptr;
  }
  const Body* body(BodyId id) const { return const_cast<Impl*>(this)->body(id); }
  Body* dynamicBody(BodyId id) {
    Body* b = body(id);
    return b && b->motion == Motion::Dynamic ? b : nullptr;
  }

  void addToWorld(Body& b);
  void removeFromWorld(Body& b);
  // A destroyed body leaves Bullet with the next sweep, which takes every leaving body out at
  // once; until then it pairs with nothing and no ray finds it.
  void retire(BodyPtr& b);
  void sweep();
  // A new body, or one given boxes, is put into Bullet once, as its boxes then are: before the
  // next step, ray or anything else that asks Bullet or the body's shape.
  void enter(Body& b);
  void catchUp();
  void addBalanced();
  Body* live(BodyId id) {
    catchUp();
    return body(id);
  }
  Body* liveDynamic(BodyId id) {
    catchUp();
    return dynamicBody(id);
  }
  void updateAabbs(Body& b);
  // Brings Bullet's bounds up to date for a ray over the box from `lo` to `hi` that looks at the
  // layers in `mask`: all of them, or those of the bodies the last step moved there.
  void refreshAabbs(LayerMask mask, const btVector3& lo, const btVector3& hi);
  void wakePartners(const Body& b);
  void wakeAfterChange(Body& b);
  // Takes the body out of Bullet and rebuilds its shapes, geometry and motion, ready to go back in.
  void rebuild(Body& b);
  void restructure(Body& b);
  void updateHingeFrames(const Body& b);
  void removeHingesOf(BodyId id);
  void removeHinge(HingeId id);

  // Marks Cancelled the events of a body, or of one of its boxes.
  void cancelEvents(BodyId body, BoxId box = {});

  // The side of a contact or hit: body, and the box from a compound child index (-1: none).
  ContactSide side(const Body& b, bool trigger, int child) const;

  void recordVelocities();
  void followTriggers();
  void harvestContacts();

  btVector3 gravity;
  btDefaultCollisionConfiguration config;
  Dispatcher dispatcher{&config};
  PairCache pairCache;
  btDbvtBroadphase broadphase{&pairCache};
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  LayerMatrix layers;
  PairFilter filter{layers};
  btRigidBody fixed{btRigidBody::btRigidBodyConstructionInfo(0, nullptr, nullptr)};  // hinge anchor

  btCompoundShape emptyShape{true, 0};  // of every part without boxes
  BlockPool pool;                       // of bodies and box shapes
  SlotMap<BodyPtr, BodyId> bodies;
  BoxMap boxes;
  SlotMap<Hinge, HingeId> hinges;
  ContactLedger ledger;
  std::vector<ContactEvent> events;
  SlotIndex eventIndex;  // events by body slot, built on the first cancel after a step
  std::vector<BodyId> entering;
  // Scratch of catchUp's batches, kept to spare allocations.
  static constexpr std::size_t kBalancedBatch = 32;
  std::vector<Body*> ready;
  std::vector<std::pair<std::size_t, std::size_t>> halves;
  std::vector<BodyPtr> leaving;
  std::vector<PoolPtr<btBoxShape>> leavingShapes;  // Bullet may still point at them
  // Bullet refreshes bounds before a step, not after it. Bodies that entered or were rebuilt leave
  // every awake object's bounds to refresh; a step leaves only those of the bodies it moved.
  bool aabbsStale = false;
  bool stepped = false;
  std::uint64_t motionChanges = 0;
};

}  // namespace engine::physics
