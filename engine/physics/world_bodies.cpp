// The body and box calls of PhysicsWorld.
#include "engine/physics/physics_world.h"

#include "engine/physics/bullet_convert.h"
#include "engine/physics/world_impl.h"

#include <algorithm>

namespace engine::physics {

// Only queues the new body: enter() puts its id on a list, and catchUp() later builds its shapes
// and adds it to Bullet. A body made and then given five boxes is thus built once, not six times.
BodyId PhysicsWorld::createBody(const BodyDesc& desc) {
  Impl& w = *impl_;
  ++w.motionChanges;
  // The slot is taken with a null pointer first because Body's constructor needs the id.
  const BodyId id = w.bodies.insert(nullptr);
  auto& slot = *w.bodies.get(id);
  try {
    slot = makePooled<Body>(w.pool, id, desc, w.emptyShape);
  } catch (...) {
    // Otherwise the map would keep a live slot with a null pointer, which the loops over all
    // bodies dereference.
    w.bodies.erase(id);
    throw;
  }
  w.enter(*slot);  // its motion is set up as it goes into Bullet
  w.aabbsStale = true;
  return id;
}

// The order matters. Hinges go while both ends still resolve, and touching bodies are woken before
// the ledger forgets who they are. The ledger's keys hold the slot index without its generation,
// so it has to forget this body before the slot is reused.
void PhysicsWorld::destroyBody(BodyId id) {
  Impl& w = *impl_;
  Body* b = w.body(id);
  if (!b) return;
  ++w.motionChanges;
  if (w.hinges.size() > 0) w.removeHingesOf(id);
  w.wakePartners(*b);
  w.ledger.forgetBody(id.index);
  w.cancelEvents(id);
  // If Bullet still holds the body, retire() moves the pointer out and sweep() frees it later; the
  // erase below then drops an empty slot. Otherwise the erase frees the body itself.
  w.retire(*w.bodies.get(id));
  w.bodies.erase(id);
}

bool PhysicsWorld::contains(BodyId body) const { return impl_->body(body) != nullptr; }
std::size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
// Creating, destroying and changing motion each advance this, so a caller with its own list of
// bodies can compare values to know when to rebuild it.
std::uint64_t PhysicsWorld::motionChanges() const { return impl_->motionChanges; }

void PhysicsWorld::setMotion(BodyId id, Motion motion) {
  Body* b = impl_->live(id);
  if (!b || b->motion == motion) return;
  b->motion = motion;
  ++impl_->motionChanges;
  impl_->restructure(*b);
}

Motion PhysicsWorld::motion(BodyId id) const {
  const Body* b = impl_->body(id);
  return b ? b->motion : Motion::Static;
}

// Static bodies stay static whichever value is passed; false turns a kinematic body dynamic.
void PhysicsWorld::setKinematic(BodyId id, bool kinematic) {
  const Body* b = impl_->body(id);
  if (b && b->motion != Motion::Static) setMotion(id, kinematic ? Motion::Kinematic : Motion::Dynamic);
}

bool PhysicsWorld::isKinematic(BodyId id) const { return motion(id) == Motion::Kinematic; }

void PhysicsWorld::setMass(BodyId id, float mass) {
  Body* b = impl_->live(id);
  // Written as a negated comparison so that NaN is turned away along with zero and negative
  // masses.
  if (!b || !(mass > 0.0f)) return;
  // Inertia grows in proportion to mass: going from 2 to 6 triples it, with no need to look at the
  // shapes again.
  b->localInertia *= mass / b->mass;
  b->mass = mass;
  if (b->motion == Motion::Dynamic) {
    b->rigid.setMassProps(mass, b->localInertia);
    b->rigid.updateInertiaTensor();
    // Bullet keeps gravity as a force, mass times acceleration, so it is set again after the mass.
    b->rigid.setGravity(b->useGravity ? impl_->gravity : btVector3(0, 0, 0));
    b->rigid.activate(true);
  }
}

// A static or kinematic body reports its stored mass, not zero; zero means the id is unknown.
float PhysicsWorld::mass(BodyId id) const {
  const Body* b = impl_->body(id);
  return b ? b->mass : 0.0f;
}

void PhysicsWorld::setUseGravity(BodyId id, bool useGravity) {
  Body* b = impl_->live(id);
  if (!b) return;
  b->useGravity = useGravity;
  b->rigid.setGravity(useGravity ? impl_->gravity : btVector3(0, 0, 0));
  if (b->motion == Motion::Dynamic) b->rigid.activate(true);
}

bool PhysicsWorld::usesGravity(BodyId id) const {
  const Body* b = impl_->body(id);
  return b && b->useGravity;
}

Pose PhysicsWorld::pose(BodyId id) const {
  const Body* b = impl_->live(id);
  return b ? toPose(b->origin()) : Pose{};
}

// A dynamic body wakes itself and a static one wakes the bodies touching it, but a kinematic one
// is not woken by this call.
void PhysicsWorld::setPose(BodyId id, const Pose& pose) {
  Body* b = impl_->live(id);
  if (!b) return;
  b->placeAt(toBt(pose), true);
  impl_->updateAabbs(*b);
  impl_->wakeAfterChange(*b);
}

void PhysicsWorld::moveKinematic(BodyId id, const Pose& pose) {
  Body* b = impl_->live(id);
  if (!b) return;
  if (b->motion != Motion::Kinematic) return setPose(id, pose);
  b->placeAt(toBt(pose), false);
  b->rigid.activate(true);  // Bullet gives it the velocity of the move, and it sleeps again once still
  impl_->updateAabbs(*b);
}

// Bullet's transform sits at the solid part's offset from the body's origin, so this differs from
// pose() when that offset is not zero.
glm::vec3 PhysicsWorld::centerOfMass(BodyId id) const {
  const Body* b = impl_->live(id);
  return b ? toGlm(b->rigid.getCenterOfMassPosition()) : glm::vec3(0.0f);
}

glm::vec3 PhysicsWorld::linearVelocity(BodyId id) const {
  const Body* b = impl_->live(id);
  return b ? toGlm(b->rigid.getLinearVelocity()) : glm::vec3(0.0f);
}

// Static bodies ignore this; a kinematic one takes the value without being woken.
void PhysicsWorld::setLinearVelocity(BodyId id, glm::vec3 velocity) {
  Body* b = impl_->live(id);
  if (!b || b->motion == Motion::Static) return;
  b->rigid.setLinearVelocity(toBt(velocity));
  if (b->motion == Motion::Dynamic) b->rigid.activate(true);
}

glm::vec3 PhysicsWorld::angularVelocity(BodyId id) const {
  const Body* b = impl_->live(id);
  return b ? toGlm(b->rigid.getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::setAngularVelocity(BodyId id, glm::vec3 velocity) {
  Body* b = impl_->live(id);
  if (!b || b->motion == Motion::Static) return;
  b->rigid.setAngularVelocity(toBt(velocity));
  if (b->motion == Motion::Dynamic) b->rigid.activate(true);
}

void PhysicsWorld::setLinearFactor(BodyId id, glm::vec3 factor) {
  Body* b = impl_->body(id);
  if (!b) return;
  b->rigid.setLinearFactor(toBt(factor));
  // The factor scales forces and impulses, not speed already gained, so a body would coast on
  // along a locked axis. With factor (1, 0, 1), velocity (3, 2, 0) becomes (3, 0, 0).
  b->rigid.setLinearVelocity(b->rigid.getLinearVelocity() * toBt(factor));
  impl_->wakeAfterChange(*b);
}

glm::vec3 PhysicsWorld::linearFactor(BodyId id) const {
  const Body* b = impl_->body(id);
  return b ? toGlm(b->rigid.getLinearFactor()) : glm::vec3(1.0f);
}

void PhysicsWorld::setAngularFactor(BodyId id, glm::vec3 factor) {
  Body* b = impl_->body(id);
  if (!b) return;
  b->rigid.setAngularFactor(toBt(factor));
  b->rigid.setAngularVelocity(b->rigid.getAngularVelocity() * toBt(factor));
  impl_->wakeAfterChange(*b);
}

glm::vec3 PhysicsWorld::angularFactor(BodyId id) const {
  const Body* b = impl_->body(id);
  return b ? toGlm(b->rigid.getAngularFactor()) : glm::vec3(1.0f);
}

void PhysicsWorld::setDamping(BodyId id, float linear, float angular) {
  Body* b = impl_->body(id);
  if (!b) return;
  // Bullet multiplies velocity by (1 - damping) to the power of the time step: 0.5 halves it each
  // second, 1 stops it at once, and a negative value would speed it up.
  b->rigid.setDamping(std::clamp(linear, 0.0f, 1.0f), std::clamp(angular, 0.0f, 1.0f));
}

// Force and Acceleration add up until the step applies them; the other two change velocity at
// once. The mass-free modes multiply by mass to cancel Bullet's division: an acceleration of 10 on
// mass 2 is a force of 20, and 20 / 2 gives 10 again.
void PhysicsWorld::addForce(BodyId id, glm::vec3 force, ForceMode mode) {
  Body* b = impl_->liveDynamic(id);
  if (!b) return;
  const btVector3 f = toBt(force);
  switch (mode) {
    case ForceMode::Force: b->rigid.applyCentralForce(f); break;
    case ForceMode::Acceleration: b->rigid.applyCentralForce(f * b->mass); break;
    case ForceMode::Impulse: b->rigid.applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: b->rigid.applyCentralImpulse(f * b->mass); break;
  }
  b->rigid.activate(true);
}

void PhysicsWorld::addForceAtPosition(BodyId id, glm::vec3 force, glm::vec3 point, ForceMode mode) {
  Body* b = impl_->liveDynamic(id);
  if (!b) return;
  btRigidBody& r = b->rigid;
  const btVector3 f = toBt(force);
  // Bullet takes the point of attack relative to the center of mass, not to the body's origin.
  const btVector3 arm = toBt(point) - r.getCenterOfMassPosition();
  // The mass-free modes turn the body by arm x force itself, whatever its inertia: scale the
  // torque by the world inertia so that Bullet's division by it cancels.
  const btMatrix3x3& basis = r.getWorldTransform().getBasis();
  // The inertia is diagonal in body axes, so the torque is turned into them, scaled and turned
  // back. Unrotated, with inertia (2, 4, 4), a torque of (0, 0, 3) becomes (0, 0, 12), which
  // Bullet divides by 4 to get 3.
  const btVector3 massFreeTorque = basis * (b->localInertia * (basis.transpose() * arm.cross(f)));
  switch (mode) {
    case ForceMode::Force: r.applyForce(f, arm); break;
    case ForceMode::Impulse: r.applyImpulse(f, arm); break;
    case ForceMode::Acceleration:
      r.applyCentralForce(f * b->mass);
      r.applyTorque(massFreeTorque);
      break;
    case ForceMode::VelocityChange:
      r.applyCentralImpulse(f * b->mass);
      r.applyTorqueImpulse(massFreeTorque);
      break;
  }
  r.activate(true);
}

bool PhysicsWorld::isAwake(BodyId id) const {
  const Body* b = impl_->live(id);
  return b && b->motion != Motion::Static && b->rigid.isActive();
}

// On a static body this wakes the dynamic bodies touching it; on a kinematic one it does nothing.
void PhysicsWorld::wake(BodyId id) {
  if (Body* b = impl_->live(id)) impl_->wakeAfterChange(*b);
}

// Layers out of range are ignored. The body is taken out and added again because its existing
// pairs were filtered by the old layer; an unchanged layer returns early to spare that cost.
void PhysicsWorld::setLayer(BodyId id, int layer) {
  Body* b = impl_->live(id);
  if (!b || layer < 0 || layer >= layerCount || b->layer == layer) return;
  b->layer = layer;
  impl_->restructure(*b);
}

int PhysicsWorld::layer(BodyId id) const {
  const Body* b = impl_->body(id);
  return b ? b->layer : 0;
}

void PhysicsWorld::setListensToTriggers(BodyId id, bool listens) {
  Body* b = impl_->live(id);
  if (!b || b->listensToTriggers == listens) return;
  b->listensToTriggers = listens;
  impl_->restructure(*b);
}

bool PhysicsWorld::listensToTriggers(BodyId id) const {
  const Body* b = impl_->body(id);
  return b && b->listensToTriggers;
}

// side() copies this into each contact as it is harvested, so contacts already gathered keep the
// old value.
void PhysicsWorld::setUserData(BodyId id, std::uint64_t userData) {
  if (Body* b = impl_->body(id)) b->userData = userData;
}

std::uint64_t PhysicsWorld::userData(BodyId id) const {
  const Body* b = impl_->body(id);
  return b ? b->userData : 0;
}

// Returns a null id if the body is gone. A body already in Bullet keeps its old shapes until
// catchUp() rebuilds it.
BoxId PhysicsWorld::addBox(BodyId bodyId, const BoxDesc& desc) {
  Impl& w = *impl_;
  Body* b = w.body(bodyId);
  if (!b) return {};
  Box box;
  box.body = bodyId;
  box.desc = desc;
  box.desc.halfExtents = glm::abs(desc.halfExtents);
  // The shape is held by pointer because Box values move when the map grows, while Bullet keeps
  // the shape's address.
  box.shape = makePooled<btBoxShape>(w.pool, btVector3(0.5f, 0.5f, 0.5f));
  resizeBoxShape(*box.shape, box.desc.halfExtents);
  const BoxId id = w.boxes.insert(std::move(box));
  // Parts store the slot without its generation, so a box has to leave its part before its slot is
  // freed.
  b->part(desc.trigger).boxes.push_back(id.index);
  w.enter(*b);
  return id;
}

void PhysicsWorld::destroyBox(BoxId id) {
  Impl& w = *impl_;
  // Empties the queue first, so that restructure() works on a body no longer waiting to enter.
  w.catchUp();
  Box* box = w.boxes.get(id);
  if (!box) return;
  // Needs no null check: retire() erases a body's boxes with it, so a box never outlives its body.
  Body& b = *w.body(box->body);
  b.part(box->desc.trigger).boxes.erase(id.index);
  w.ledger.forgetBox(id, b.id.index);
  w.cancelEvents(b.id, id);
  w.restructure(b);  // lets go of the shape before it is freed
  w.boxes.erase(id);
}

bool PhysicsWorld::contains(BoxId box) const { return impl_->boxes.get(box) != nullptr; }

void PhysicsWorld::setBoxTrigger(BoxId id, bool trigger) {
  Impl& w = *impl_;
  w.catchUp();
  Box* box = w.boxes.get(id);
  if (!box || box->desc.trigger == trigger) return;
  Body& b = *w.body(box->body);
  // The flag picks the list, so the slot leaves the old one before the flag changes. It goes to
  // the end of the new list, and side() finds boxes by their place there.
  b.part(box->desc.trigger).boxes.erase(id.index);
  box->desc.trigger = trigger;
  b.part(trigger).boxes.push_back(id.index);
  w.restructure(b);
}

// Resizes in place without a restructure, since the pair filter does not depend on size. Bounds
// are refreshed, and hinge frames are worked out again because they are relative to the solid
// part's offset, which the new geometry can shift.
void PhysicsWorld::setBoxGeometry(BoxId id, glm::vec3 center, glm::vec3 halfExtents) {
  Impl& w = *impl_;
  w.catchUp();
  Box* box = w.boxes.get(id);
  if (!box) return;
  Body& b = *w.body(box->body);
  box->desc.center = center;
  box->desc.halfExtents = glm::abs(halfExtents);
  resizeBoxShape(*box->shape, box->desc.halfExtents);
  updateGeometry(b, w.boxes);
  w.updateAabbs(b);
  w.updateHingeFrames(b);
  w.wakeAfterChange(b);
}

void PhysicsWorld::setBoxUserData(BoxId id, std::uint64_t userData) {
  if (Box* box = impl_->boxes.get(id)) box->desc.userData = userData;
}

// Returns a copy; its half extents are never negative, whatever signs were passed in.
BoxDesc PhysicsWorld::box(BoxId id) const {
  const Box* box = impl_->boxes.get(id);
  return box ? box->desc : BoxDesc{};
}

BodyId PhysicsWorld::boxBody(BoxId id) const {
  const Box* box = impl_->boxes.get(id);
  return box ? box->body : BodyId{};
}

}  // namespace engine::physics
