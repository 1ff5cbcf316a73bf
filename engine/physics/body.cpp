/*
 * Turns a body's boxes into Bullet shapes, mass and placement. After boxes come or go,
 * rebuildShapes chooses each part's shape, then updateGeometry finds the centre of mass and moves
 * shapes and frames around it while the body origin stays put. configureMotion applies the inertia
 * worked out there, so updateGeometry has to run first for the current boxes. placeAt and origin()
 * speak of the body origin; the rigid body's own frame differs from it by solid.offset.
 */
#include "engine/physics/body.h"

#include "engine/physics/bullet_convert.h"

#include <algorithm>

namespace engine::physics {
namespace {

// Bullet multiplies the frictions of a pair; 0.6 for a pair of ordinary bodies, as usual engines
// give by averaging.
constexpr btScalar bodyFriction = 0.7746f;
constexpr btScalar sleepLinear = 0.05f;
constexpr btScalar sleepAngular = 0.05f;
constexpr float smallestHalfExtent = 0.001f;

btTransform shifted(btVector3 offset) { return btTransform(btQuaternion::getIdentity(), offset); }

// The defaults serve a body without solid boxes, which still needs some inertia to turn: (1 + 1) /
// 12 = 1/6.
struct MassShape {
  btVector3 centre{0, 0, 0};
  btVector3 inertiaPerMass{1.0f / 6.0f, 1.0f / 6.0f, 1.0f / 6.0f};  // a unit cube's
};

// Uniform density over the solid boxes; boxes are axis-aligned in the body frame, so the inertia
// is kept diagonal in that frame.
MassShape massShape(const BodyPart& solid, BoxMap& boxes) {
  MassShape shape;
  if (solid.boxes.empty()) return shape;
  float volume = 0.0f;
  for (std::uint32_t slot : solid.boxes) {
    const glm::vec3 h = boxes.atIndex(slot)->desc.halfExtents;
    volume += 8.0f * h.x * h.y * h.z;
  }
  // Boxes without volume would divide by zero below, so each then weighs the same, 0.25 for four
  // boxes.
  const bool flat = volume <= 1e-12f;
  auto weight = [&](const BoxDesc& d) {
    return flat ? 1.0f / static_cast<float>(solid.boxes.size())
                : 8.0f * d.halfExtents.x * d.halfExtents.y * d.halfExtents.z / volume;
  };
  btVector3 centre(0, 0, 0);
  for (std::uint32_t slot : solid.boxes) {
    const BoxDesc& d = boxes.atIndex(slot)->desc;
    centre += weight(d) * toBt(d.center);
  }
  btVector3 inertia(0, 0, 0);
  for (std::uint32_t slot : solid.boxes) {
    const BoxDesc& d = boxes.atIndex(slot)->desc;
    const btVector3 s = 2.0f * toBt(d.halfExtents);
    const btVector3 r = toBt(d.center) - centre;
    const btVector3 own((s.y() * s.y() + s.z() * s.z()) / 12.0f, (s.x() * s.x() + s.z() * s.z()) / 12.0f,
                        (s.x() * s.x() + s.y() * s.y()) / 12.0f);
    // The parallel axis theorem adds the squared distance from the common centre. Two unit cubes
    // at x = -1 and x = 1 each have an own of 1/6 and a moved of (0, 1, 1), which gives (1/6, 7/6,
    // 7/6).
    const btVector3 moved(r.y() * r.y() + r.z() * r.z(), r.x() * r.x() + r.z() * r.z(), r.x() * r.x() + r.y() * r.y());
    inertia += weight(d) * (own + moved);
  }
  shape.centre = centre;
  shape.inertiaPerMass = inertia.absolute();
  // Bullet turns an inertia of zero into an inverse of zero, which would block rotation about that
  // axis.
  shape.inertiaPerMass.setMax(btVector3(1e-6f, 1e-6f, 1e-6f));
  return shape;
}

// A lone box needs no placing, as part.offset is its centre. Child i must be box i, the order in
// which rebuildPart adds them.
void placeChildren(BodyPart& part, BoxMap& boxes) {
  if (part.boxes.size() < 2) return;
  btCompoundShape& compound = *part.compound;
  const int count = compound.getNumChildShapes();
  for (int i = 0; i < count; ++i) {
    const BoxDesc& d = boxes.atIndex(part.boxes[static_cast<std::size_t>(i)])->desc;
    // Only the last update recomputes the compound's bounds, once for all children.
    compound.updateChildTransform(i, shifted(toBt(d.center) - part.offset), i == count - 1);
  }
}

void rebuildPart(BodyPart& part, btCollisionObject& object, BoxMap& boxes, btCollisionShape& empty) {
  if (part.compound) {
    // Emptied even when the part no longer needs a compound, so it keeps no pointers to boxes that
    // went.
    while (part.compound->getNumChildShapes() > 0)
      part.compound->removeChildShapeByIndex(part.compound->getNumChildShapes() - 1);
  }
  if (part.boxes.size() < 2) {
    object.setCollisionShape(part.boxes.empty() ? &empty : boxes.atIndex(part.boxes.front())->shape.get());
    return;
  }
  if (!part.compound) part.compound = std::make_unique<btCompoundShape>(true, 0);
  // Children all sit at the compound's origin until placeChildren moves them.
  for (std::uint32_t slot : part.boxes)
    part.compound->addChildShape(btTransform::getIdentity(), boxes.atIndex(slot)->shape.get());
  part.compound->recalculateLocalAabb();
  object.setCollisionShape(part.compound.get());
}

}  // namespace

Body::Body(BodyId id_, const BodyDesc& desc, btCollisionShape& empty)
    : id(id_),
      motion(desc.motion),
      mass(desc.mass > 0.0f ? desc.mass : 1.0f),
      useGravity(desc.useGravity),
      layer(std::clamp(desc.layer, 0, layerCount - 1)),
      userData(desc.userData),
      listensToTriggers(desc.listensToTriggers),
      rigid(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &empty)) {
  rigid.setUserPointer(this);
  rigid.setUserIndex(0);
  // Keeps the world from overwriting the gravity that configureMotion sets when the body is added
  // to it.
  rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rigid.setFriction(bodyFriction);
  rigid.setSleepingThresholds(sleepLinear, sleepAngular);
  triggerObject.setUserPointer(this);
  triggerObject.setUserIndex(1);
  triggerObject.setCollisionShape(&empty);
  triggerObject.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  placeAt(toBt(desc.pose), true);
}

btTransform Body::origin() const { return movedBy(rigid.getWorldTransform(), -solid.offset); }

btVector3 Body::approachVelocityAt(const btVector3& point) const {
  switch (motion) {
    case Motion::Static: return btVector3(0, 0, 0);
    case Motion::Kinematic: return rigid.getVelocityInLocalPoint(point - rigid.getCenterOfMassPosition());
    case Motion::Dynamic: break;
  }
  // Spin adds to the linear part: 2 rad/s about z, at a point 3 along x from the centre, gives 6
  // along y.
  return linearBefore + angularBefore.cross(point - rigid.getCenterOfMassPosition());
}

void Body::placeAt(const btTransform& where, bool teleport) {
  const btTransform centre = movedBy(where, solid.offset);
  rigid.setWorldTransform(centre);
  if (teleport) {
    // Bullet derives kinematic velocity from the step between this transform and the current one,
    // so an old value here would make a teleport look like a fast move.
    rigid.setInterpolationWorldTransform(centre);
    if (motion == Motion::Kinematic) {
      rigid.setLinearVelocity(btVector3(0, 0, 0));
      rigid.setAngularVelocity(btVector3(0, 0, 0));
    }
  }
  triggerObject.setWorldTransform(movedBy(where, triggers.offset));
}

void resizeBoxShape(btBoxShape& shape, glm::vec3 halfExtents) {
  const btVector3 h = toBt(glm::max(glm::abs(halfExtents), glm::vec3(smallestHalfExtent)));
  // A smallest half extent of 0.05 gives a margin of 0.005, not Bullet's usual 0.04.
  const btScalar margin = std::min(CONVEX_DISTANCE_MARGIN, 0.1f * h[h.minAxis()]);
  shape.setMargin(margin);
  // Bullet adds the margin back to reach h. setMargin adjusts the stored dimensions itself, so it
  // has to come before this.
  shape.setImplicitShapeDimensions(h - btVector3(margin, margin, margin));
}

void rebuildShapes(Body& body, BoxMap& boxes, btCollisionShape& empty) {
  rebuildPart(body.solid, body.rigid, boxes, empty);
  rebuildPart(body.triggers, body.triggerObject, boxes, empty);
}

void updateGeometry(Body& body, BoxMap& boxes) {
  // Read before solid.offset changes below, as origin() depends on it.
  const btTransform where = body.origin();
  // Where the origin was at the last step: kinematic velocity comes from it, so a box that
  // changes while the body moves must not look like a jump.
  const btTransform before = movedBy(body.rigid.getInterpolationWorldTransform(), -body.solid.offset);
  const MassShape shape = massShape(body.solid, boxes);
  body.solid.offset = shape.centre;
  body.localInertia = body.mass * shape.inertiaPerMass;
  body.triggers.offset = body.triggers.boxes.size() == 1 ? toBt(boxes.atIndex(body.triggers.boxes.front())->desc.center)
                                                         : btVector3(0, 0, 0);
  placeChildren(body.solid, boxes);
  placeChildren(body.triggers, boxes);
  body.placeAt(where, false);
  // An offset that grows by 1 shifts this frame and the current one alike, so their difference
  // still holds only the real motion.
  body.rigid.setInterpolationWorldTransform(movedBy(before, body.solid.offset));
  if (body.motion == Motion::Dynamic) {
    body.rigid.setMassProps(body.mass, body.localInertia);
    body.rigid.updateInertiaTensor();
  }
}

void configureMotion(Body& body, const btVector3& gravity) {
  btRigidBody& rigid = body.rigid;
  // Both flags are cleared first, so a body that changes motion does not stay static or kinematic.
  int flags =
      rigid.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  switch (body.motion) {
    case Motion::Static:
      rigid.setMassProps(0, btVector3(0, 0, 0));
      flags |= btCollisionObject::CF_STATIC_OBJECT;
      rigid.forceActivationState(ISLAND_SLEEPING);
      body.triggerObject.forceActivationState(ISLAND_SLEEPING);
      break;
    case Motion::Kinematic:
      rigid.setMassProps(0, btVector3(0, 0, 0));
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      // Asleep until moved: Bullet then neither refreshes its bounds nor works out its velocity
      // at every step. Its pairs are still looked at (see Dispatcher), and a move wakes it.
      rigid.forceActivationState(ISLAND_SLEEPING);
      rigid.setInterpolationWorldTransform(rigid.getWorldTransform());
      body.triggerObject.forceActivationState(ISLAND_SLEEPING);
      break;
    case Motion::Dynamic:
      rigid.setMassProps(body.mass, body.localInertia);
      rigid.forceActivationState(ACTIVE_TAG);
      rigid.activate(true);
      body.triggerObject.forceActivationState(DISABLE_DEACTIVATION);
      break;
  }
  rigid.setCollisionFlags(flags);
  if (body.motion != Motion::Dynamic) {
    // A body that was dynamic would otherwise keep its last speed.
    rigid.setLinearVelocity(btVector3(0, 0, 0));
    rigid.setAngularVelocity(btVector3(0, 0, 0));
  }
  rigid.updateInertiaTensor();
  // Zero is written too, so a body that stops using gravity loses what an earlier call gave it.
  rigid.setGravity(body.useGravity ? gravity : btVector3(0, 0, 0));
}

}  // namespace engine::physics
