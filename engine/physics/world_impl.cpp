#include "engine/physics/world_impl.h"

#include "engine/physics/bullet_convert.h"

#include <algorithm>

namespace engine::physics {
namespace {

btTransform shifted(btVector3 offset) { return btTransform(btQuaternion::getIdentity(), offset); }

// The bounds the step's narrow phase saw, widened by the contact threshold.
bool boundsMeet(const btCollisionObject& a, const btCollisionObject& b) {
  const btBroadphaseProxy& pa = *a.getBroadphaseHandle();
  const btBroadphaseProxy& pb = *b.getBroadphaseHandle();
  return TestAabbAgainstAabb2(pa.m_aabbMin, pa.m_aabbMax, pb.m_aabbMin, pb.m_aabbMax);
}

}  // namespace

PhysicsWorld::Impl::Impl(glm::vec3 g) : gravity(toBt(g)) {
  world.setGravity(gravity);
  // Sleeping bodies keep their bounds; whatever we move, we update ourselves.
  world.setForceUpdateAllAabbs(false);
  // The solver takes contacts in the order of the bodies' broadphase ids, not in the order
  // Bullet happens to keep its manifolds, which moves as unrelated pairs come and go: bodies move
  // the same whichever trigger pairs exist.
  world.getDispatchInfo().m_deterministicOverlappingPairs = true;
  world.getPairCache()->setOverlapFilterCallback(&filter);
  fixed.setMassProps(0, btVector3(0, 0, 0));
}

PhysicsWorld::Impl::~Impl() {
  hinges.forEach([&](HingeId, Hinge& h) { world.removeConstraint(h.constraint.get()); });
  sweep();
  bodies.forEach([&](BodyId, BodyPtr& b) { removeFromWorld(*b); });
}

// A rigid body without solid boxes is only needed to simulate a dynamic body: trigger-only cubes
// stay out of the broadphase but for their trigger part.
void PhysicsWorld::Impl::addToWorld(Body& b) {
  sweep();  // a new proxy must not pair with a leaving one
  if (b.motion == Motion::Dynamic || !b.solid.boxes.empty()) world.addRigidBody(&b.rigid);
  if (!b.triggers.boxes.empty()) world.addCollisionObject(&b.triggerObject);
}

void PhysicsWorld::Impl::removeFromWorld(Body& b) {
  if (b.triggerObject.getBroadphaseHandle()) world.removeCollisionObject(&b.triggerObject);
  if (b.rigid.getBroadphaseHandle()) world.removeRigidBody(&b.rigid);
}

void PhysicsWorld::Impl::updateAabbs(Body& b) {
  sweep();  // moved bounds make pairs at once
  if (b.rigid.getBroadphaseHandle()) world.updateSingleAabb(&b.rigid);
  if (b.triggerObject.getBroadphaseHandle()) world.updateSingleAabb(&b.triggerObject);
}

// What a step moves is the awake dynamic bodies and their trigger parts. A ray can only meet
// those whose bounds now reach into its own; the others wait for a ray that can, or for the next
// step, which refreshes every awake object.
void PhysicsWorld::Impl::refreshAabbs(LayerMask mask, const btVector3& lo, const btVector3& hi) {
  if (aabbsStale) {
    world.updateAabbs();
    aabbsStale = stepped = false;
    return;
  }
  if (!stepped) return;
  const btAlignedObjectArray<btRigidBody*>& moving = world.getNonStaticRigidBodies();
  for (int i = 0; i < moving.size(); ++i) {
    Body& b = bodyOf(*moving[i]);
    if (b.motion != Motion::Dynamic || !(mask & layerBit(b.layer))) continue;
    for (btCollisionObject* o : {static_cast<btCollisionObject*>(&b.rigid), &b.triggerObject}) {
      if (!o->getBroadphaseHandle() || !o->isActive()) continue;
      btVector3 min, max;
      o->getCollisionShape()->getAabb(o->getWorldTransform(), min, max);
      if (TestAabbAgainstAabb2(min, max, lo, hi)) world.updateSingleAabb(o);
    }
  }
}

void PhysicsWorld::Impl::retire(BodyPtr& b) {
  const bool inBullet = b->rigid.getBroadphaseHandle() || b->triggerObject.getBroadphaseHandle();
  for (BodyPart* part : {&b->solid, &b->triggers}) {
    for (std::uint32_t slot : part->boxes) {
      if (inBullet) leavingShapes.push_back(std::move(boxes.atIndex(slot)->shape));
      boxes.erase(boxes.handleAt(slot));
    }
    part->boxes.clear();  // the pair filter and rays pass a part without boxes by
  }
  if (!inBullet) return;
  b->leaving = true;
  leaving.push_back(std::move(b));
}

// Taking bodies out one by one costs each a scan of every pair (twice) and of every moving body.
// Here the leaving bodies' pairs go in one pass, and Bullet's moving bodies are kept in the order
// the removals one by one would leave them.
void PhysicsWorld::Impl::sweep() {
  if (leaving.empty()) return;
  struct LeavingPairs final : btOverlapCallback {
    bool processOverlap(btBroadphasePair& pair) override {
      return leavingProxy(pair.m_pProxy0) || leavingProxy(pair.m_pProxy1);
    }
    static bool leavingProxy(const btBroadphaseProxy* p) {
      return bodyOf(*static_cast<const btCollisionObject*>(p->m_clientObject)).leaving;
    }
  } leavingPairs;
  pairCache.processAllOverlappingPairs(&leavingPairs, &dispatcher);

  btAlignedObjectArray<btRigidBody*>& moving = world.getNonStaticRigidBodies();
  for (int i = 0; i < moving.size(); ++i)
    if (Body& b = bodyOf(*moving[i]); b.leaving) b.sweepIndex = i;
  pairCache.beginSweep();
  for (BodyPtr& b : leaving) {
    if (b->triggerObject.getBroadphaseHandle()) world.btCollisionWorld::removeCollisionObject(&b->triggerObject);
    if (!b->rigid.getBroadphaseHandle()) continue;
    if (const int at = b->sweepIndex; at >= 0) {
      moving.swap(at, moving.size() - 1);
      moving.pop_back();
      if (at < moving.size())
        if (Body& moved = bodyOf(*moving[at]); moved.leaving) moved.sweepIndex = at;
    }
    world.btCollisionWorld::removeCollisionObject(&b->rigid);
  }
  pairCache.endSweep();
  leaving.clear();
  leavingShapes.clear();
}

void PhysicsWorld::Impl::enter(Body& b) {
  if (b.entering) return;
  b.entering = true;
  entering.push_back(b.id);
}

void PhysicsWorld::Impl::catchUp() {
  sweep();
  if (entering.empty()) return;
  ready.clear();
  for (BodyId id : entering) {
    if (Body* b = body(id); b && b->entering) {
      b->entering = false;
      rebuild(*b);
      ready.push_back(b);
    }
  }
  entering.clear();
  // A level's worth of bodies goes in at once; a few go in the order they came.
  if (ready.size() >= kBalancedBatch) {
    addBalanced();
  } else {
    for (Body* b : ready) addToWorld(*b);
  }
  for (Body* b : ready) updateHingeFrames(*b);
  aabbsStale = true;
}

// Bullet's bounding-volume tree is not rebalanced as proxies go in, so a course added from start
// to finish grows it into a list, and every insert and its pair query walks the whole of it. Taken
// in the order of a balanced tree over their positions along the course (the middle one first,
// then the middles of either half, and so on), the same bodies keep it about log n deep.
void PhysicsWorld::Impl::addBalanced() {
  std::stable_sort(ready.begin(), ready.end(), [](const Body* a, const Body* b) {
    return a->rigid.getWorldTransform().getOrigin().x() < b->rigid.getWorldTransform().getOrigin().x();
  });
  halves.clear();
  halves.emplace_back(0, ready.size());
  for (std::size_t next = 0; next < halves.size(); ++next) {
    const auto [begin, end] = halves[next];
    const std::size_t middle = begin + (end - begin) / 2;
    addToWorld(*ready[middle]);
    if (begin < middle) halves.emplace_back(begin, middle);
    if (middle + 1 < end) halves.emplace_back(middle + 1, end);
  }
}

void PhysicsWorld::Impl::cancelEvents(BodyId body, BoxId box) {
  if (events.empty()) return;
  if (!eventIndex.built())
    eventIndex.build(events.size(), [this](std::size_t i) {
      return std::pair{events[i].a.body.index, events[i].b.body.index};
    });
  for (std::uint32_t i : eventIndex.of(body.index)) {
    ContactEvent& e = events[i];
    const bool named = box ? (e.a.box == box || e.b.box == box) : (e.a.body == body || e.b.body == body);
    if (named) e.kind = ContactKind::Cancelled;
  }
}

// Bodies asleep on this one have no island of their own to wake them when it changes.
void PhysicsWorld::Impl::wakePartners(const Body& b) {
  ledger.forEachPartner(b.id.index, [&](BodyId partner) {
    if (Body* p = body(partner); p && p->motion == Motion::Dynamic) p->rigid.activate(true);
  });
}

// A dynamic body wakes its island; Bullet wakes whatever an awake kinematic body touches.
void PhysicsWorld::Impl::wakeAfterChange(Body& b) {
  if (b.motion == Motion::Dynamic)
    b.rigid.activate(true);
  else if (b.motion == Motion::Static)
    wakePartners(b);
}

// Pairs are made when proxies first overlap, so anything the pair filter reads (boxes, layers,
// motion) only takes effect for a body that is put into the world again.
void PhysicsWorld::Impl::rebuild(Body& b) {
  wakePartners(b);
  removeFromWorld(b);
  rebuildShapes(b, boxes, emptyShape);
  updateGeometry(b, boxes);
  configureMotion(b, gravity);
}

void PhysicsWorld::Impl::restructure(Body& b) {
  rebuild(b);
  addToWorld(b);
  updateHingeFrames(b);
  aabbsStale = true;
}

void PhysicsWorld::Impl::updateHingeFrames(const Body& b) {
  hinges.forEach([&](HingeId, Hinge& h) {
    if (h.a != b.id && h.b != b.id) return;
    const Body* a = body(h.a);
    const Body* other = body(h.b);
    const btTransform frameA = shifted(-a->solid.offset) * h.frameInA;
    const btTransform frameB = other ? shifted(-other->solid.offset) * h.frameInB : h.frameInB;
    h.constraint->setFrames(frameA, frameB);
  });
}

void PhysicsWorld::Impl::removeHingesOf(BodyId id) {
  hinges.forEach([&](HingeId hid, Hinge& h) {
    if (h.a == id || h.b == id) removeHinge(hid);
  });
}

void PhysicsWorld::Impl::removeHinge(HingeId id) {
  Hinge* h = hinges.get(id);
  if (!h) return;
  world.removeConstraint(h->constraint.get());
  for (BodyId side : {h->a, h->b})
    if (Body* b = body(side)) wakeAfterChange(*b);
  hinges.erase(id);
}

ContactSide PhysicsWorld::Impl::side(const Body& b, bool trigger, int child) const {
  const BodyPart& part = b.part(trigger);
  ContactSide s;
  s.body = b.id;
  s.userData = b.userData;
  s.trigger = trigger;
  const std::size_t index = part.boxes.size() == 1 ? 0 : static_cast<std::size_t>(child);
  if (child >= -1 && index < part.boxes.size()) {
    const std::uint32_t slot = part.boxes[index];
    s.box = boxes.handleAt(slot);
    s.boxUserData = boxes.atIndex(slot)->desc.userData;
  }
  return s;
}

void PhysicsWorld::Impl::recordVelocities() {
  bodies.forEach([&](BodyId, BodyPtr& b) {
    if (b->motion != Motion::Dynamic) return;
    b->linearBefore = b->rigid.getLinearVelocity();
    b->angularBefore = b->rigid.getAngularVelocity();
  });
}

// Trigger parts of moving bodies follow their rigid bodies.
void PhysicsWorld::Impl::followTriggers() {
  bodies.forEach([&](BodyId, BodyPtr& b) {
    if (b->motion != Motion::Dynamic || b->triggers.boxes.empty()) return;
    b->triggerObject.setWorldTransform(movedBy(b->origin(), b->triggers.offset));
  });
}

void PhysicsWorld::Impl::harvestContacts() {
  eventIndex.invalidate();
  ledger.beginStep();
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
    if (m.getNumContacts() == 0) continue;
    // Boxes that pass through each other leave a stale point in the manifold until the
    // broadphase drops the pair, which it does a share of pairs per step: later the more pairs
    // there are. Bounds that no longer meet end the contact on the step they part.
    if (!boundsMeet(*m.getBody0(), *m.getBody1())) continue;
    int deepest = 0;
    for (int j = 1; j < m.getNumContacts(); ++j)
      if (m.getContactPoint(j).getDistance() < m.getContactPoint(deepest).getDistance()) deepest = j;
    const btManifoldPoint& p = m.getContactPoint(deepest);

    const Body& b0 = bodyOf(*m.getBody0());
    const Body& b1 = bodyOf(*m.getBody1());
    const bool t0 = isTriggerPart(*m.getBody0());
    const bool t1 = isTriggerPart(*m.getBody1());
    const btVector3 point = 0.5f * (p.getPositionWorldOnA() + p.getPositionWorldOnB());

    ContactLedger::Touch t;
    t.trigger = t0 || t1;
    t.awake = b0.rigid.isActive() || b1.rigid.isActive();
    t.depth = p.getDistance();
    t.contact.a = side(b0, t0, p.m_index0);
    t.contact.b = side(b1, t1, p.m_index1);
    t.contact.point = toGlm(point);
    t.contact.normal = toGlm(p.m_normalWorldOnB);
    t.contact.relativeVelocity = toGlm(b0.approachVelocityAt(point) - b1.approachVelocityAt(point));
    const std::uint32_t part0 = b0.id.index * 2 + (t0 ? 1 : 0);
    const std::uint32_t part1 = b1.id.index * 2 + (t1 ? 1 : 0);
    if (part1 < part0) {
      std::swap(t.contact.a, t.contact.b);
      t.contact.normal = -t.contact.normal;
      t.contact.relativeVelocity = -t.contact.relativeVelocity;
    }
    t.key = ContactLedger::key(std::min(part0, part1), std::max(part0, part1));
    ledger.add(t);
  }
  ledger.endStep(events);
}

}  // namespace engine::physics
