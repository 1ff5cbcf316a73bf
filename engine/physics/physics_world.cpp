/*
 * Runs the simulation step and answers queries about the world as a whole: ray casts, gravity,
 * layers and hinges. The state lives in Impl; the methods here check their arguments and then work
 * on it and on Bullet's world. catchUp runs before a step, a ray cast, a pair count or a layer
 * change. Each step replaces the event list, which the host reads through events afterwards.
 */
#include "engine/physics/physics_world.h"

#include "engine/physics/bullet_convert.h"
#include "engine/physics/world_impl.h"

#include <btBulletDynamicsCommon.h>

namespace engine::physics {
namespace {

// A frame at the anchor whose Z axis is the hinge axis, as btHingeConstraint reads it.
btTransform hingeFrame(glm::vec3 anchor, glm::vec3 axis) {
  // The shortest turn from +Z onto the axis leaves the roll about the axis arbitrary; a hinge
  // derives both its frames from this one, so they agree on it. The axis must not be zero, which
  // normalize would turn into NaN.
  const btVector3 z = toBt(glm::normalize(axis));
  return btTransform(shortestArcQuat(btVector3(0, 0, 1), z), toBt(anchor));
}

// The closest hit on an allowed layer; remembers which child of a compound it was.
struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, LayerMask mask_, bool hitTriggers_)
      : ClosestRayResultCallback(from, to), mask(mask_), hitTriggers(hitTriggers_) {}

  // A body's solid and trigger parts are separate collision objects, so turning triggers off still
  // leaves the solid boxes of a mixed body to hit.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const Body& body = bodyOf(object);
    const bool trigger = isTriggerPart(object);
    return !body.part(trigger).boxes.empty() && (mask & layerBit(body.layer)) != 0 && (hitTriggers || !trigger);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorld) override {
    // Bullet reports a hit here when it is nearer than the last, so the final value belongs to the
    // closest hit.
    child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorld);
  }

  LayerMask mask;
  bool hitTriggers;
  int child = -1;
};

}  // namespace

PhysicsWorld::PhysicsWorld(glm::vec3 gravity) : impl_(std::make_unique<Impl>(gravity)) {}
PhysicsWorld::~PhysicsWorld() = default;
PhysicsWorld::PhysicsWorld(PhysicsWorld&&) noexcept = default;
PhysicsWorld& PhysicsWorld::operator=(PhysicsWorld&&) noexcept = default;

void PhysicsWorld::step(float dt) {
  Impl& w = *impl_;
  w.events.clear();
  // The negated test also turns away NaN; the list is already empty by then.
  if (!(dt > 0.0f)) return;
  w.catchUp();
  // Taken before the solver changes them, as events report the velocity with which the step began.
  w.recordVelocities();
  // No sub-steps: one call, one step of dt.
  w.world.stepSimulation(dt, 0, dt);
  w.followTriggers();
  w.stepped = true;
  w.harvestContacts();
}

std::span<const ContactEvent> PhysicsWorld::events() const { return impl_->events; }

std::size_t PhysicsWorld::pairCount() const {
  impl_->catchUp();
  return static_cast<std::size_t>(impl_->broadphase.getOverlappingPairCache()->getNumOverlappingPairs());
}

void PhysicsWorld::setGravity(glm::vec3 gravity) {
  Impl& w = *impl_;
  w.gravity = toBt(gravity);
  w.world.setGravity(w.gravity);
  w.bodies.forEach([&](BodyId, BodyPtr& b) {
    if (b->useGravity) b->rigid.setGravity(w.gravity);
    if (b->motion == Motion::Dynamic) b->rigid.activate(true);
  });
}

glm::vec3 PhysicsWorld::gravity() const { return toGlm(impl_->gravity); }

void PhysicsWorld::setLayerCollision(int layerA, int layerB, bool collide) {
  Impl& w = *impl_;
  if (layerA < 0 || layerB < 0 || layerA >= layerCount || layerB >= layerCount) return;
  if (w.layers.collide(layerA, layerB) == collide) return;
  w.catchUp();
  w.layers.set(layerA, layerB, collide);
  // Bullet asks the filter when a pair is made, so existing pairs would keep the old answer unless
  // the bodies are paired anew.
  w.bodies.forEach([&](BodyId, BodyPtr& b) { w.restructure(*b); });
}

bool PhysicsWorld::layersCollide(int layerA, int layerB) const {
  if (layerA < 0 || layerB < 0 || layerA >= layerCount || layerB >= layerCount) return false;
  return impl_->layers.collide(layerA, layerB);
}

std::optional<RayHit> PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, LayerMask mask,
                                            bool hitTriggers) const {
  Impl& w = *impl_;
  if (!(maxDistance > 0.0f) || glm::dot(direction, direction) < 1e-12f) return std::nullopt;
  w.catchUp();
  const btVector3 from = toBt(origin);
  const btVector3 to = toBt(origin + glm::normalize(direction) * maxDistance);
  btVector3 lo = from, hi = from;
  lo.setMin(to);
  hi.setMax(to);
  w.refreshAabbs(mask, lo, hi);
  RayCallback callback(from, to, mask, hitTriggers);
  w.world.rayTest(from, to, callback);
  if (!callback.hasHit()) return std::nullopt;

  const Body& body = bodyOf(*callback.m_collisionObject);
  const ContactSide side = w.side(body, isTriggerPart(*callback.m_collisionObject), callback.child);
  RayHit hit;
  hit.point = toGlm(callback.m_hitPointWorld);
  hit.normal = toGlm(callback.m_hitNormalWorld.safeNormalize());
  // The segment is maxDistance long, so a fraction of 0.25 on a ray of 40 gives 10.
  hit.distance = callback.m_closestHitFraction * maxDistance;
  hit.body = side.body;
  hit.box = side.box;
  hit.bodyUserData = side.userData;
  hit.boxUserData = side.boxUserData;
  return hit;
}

HingeId PhysicsWorld::addHinge(BodyId body, glm::vec3 worldAnchor, glm::vec3 worldAxis) {
  return addHinge(body, BodyId{}, worldAnchor, worldAxis);
}

HingeId PhysicsWorld::addHinge(BodyId bodyA, BodyId bodyB, glm::vec3 worldAnchor, glm::vec3 worldAxis) {
  Impl& w = *impl_;
  Body* a = w.live(bodyA);
  Body* b = w.body(bodyB);
  // An unset bodyB means a hinge to the world, while one that names a destroyed body fails.
  if (!a || a == b || (bodyB && !b) || glm::dot(worldAxis, worldAxis) < 1e-12f) return {};
  const btTransform frame = hingeFrame(worldAnchor, worldAxis);
  Hinge h;
  h.a = bodyA;
  h.b = bodyB;
  h.frameInA = a->origin().inverse() * frame;
  h.frameInB = b ? b->origin().inverse() * frame : frame;
  // Bullet wants frames relative to the centre of mass, while the ones kept in Hinge are relative
  // to the origin. With the origin at height 0, the centre at 1 and the anchor at 2, frameInA
  // holds 2 and frameA 1.
  const btTransform frameA = a->rigid.getWorldTransform().inverse() * frame;
  if (b) {
    const btTransform frameB = b->rigid.getWorldTransform().inverse() * frame;
    h.constraint = std::make_unique<btHingeConstraint>(a->rigid, b->rigid, frameA, frameB);
  } else {
    h.constraint = std::make_unique<btHingeConstraint>(a->rigid, w.fixed, frameA, frame);
  }
  w.world.addConstraint(h.constraint.get(), true);
  w.wakeAfterChange(*a);
  if (b) w.wakeAfterChange(*b);
  // The world holds a raw pointer to the constraint; moving the Hinge moves the unique_ptr, not
  // the constraint itself.
  return w.hinges.insert(std::move(h));
}

void PhysicsWorld::removeHinge(HingeId hinge) { impl_->removeHinge(hinge); }

bool PhysicsWorld::contains(HingeId hinge) const { return impl_->hinges.get(hinge) != nullptr; }

}  // namespace engine::physics
