/*
 * Keeps game objects and physics bodies in step. Each tracked body has an Entry, whose id travels
 * as user data on the body and its boxes, so contacts and ray hits lead back to the object. Before
 * a step, poses that code changed are pushed to the bodies; the step then writes dynamic bodies'
 * poses back to their objects and sends the contact events. An Entry's before and written poses
 * are the two ends between which drawShifts blends for drawing.
 */
#include "engine/physics/scene/physics_system.h"

#include <algorithm>
#include <functional>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/hooks.h"
#include "engine/core/time.h"

namespace engine::physics {
namespace {

Pose poseOf(const GameObject& o) { return {o.position(), o.rotation()}; }

bool samePose(const Pose& a, const Pose& b) {
  // Exact equality is wanted: written is read back from the object, so an untouched object
  // compares equal.
  return glm::all(glm::equal(a.position, b.position)) && a.rotation == b.rotation;
}

// Contacts go to the components of the body's object. A component whose class is not registered
// may hear anything; a disabled one may be enabled again.
bool listensToTriggers(const GameObject& o) {
  for (const auto& c : o.components())
    if (!c->typeInfo() || (c->typeInfo()->hooks & kHookTriggers)) return true;
  return false;
}

}  // namespace

PhysicsSystem::PhysicsSystem(World& world) : world_(world) {
  world_.provide<PhysicsSystem>(this);
  world_.addSystem(*this);
}

PhysicsSystem::~PhysicsSystem() {
  world_.removeSystem(*this);
  world_.provide<PhysicsSystem>(nullptr);
}

std::uint64_t PhysicsSystem::track(GameObject& object, BodyId body, bool ownedByCollider) {
  const Pose pose = poseOf(object);
  Entry e{Ref<GameObject>(&object), body, ownedByCollider, pose, pose, object.layer(), object.components().size(),
          object.changeCount()};
  // Freed slots are used first. Ids start at 1, so entries_[0] has id 1 and 0 can mean no entry.
  if (!free_.empty()) {
    const std::uint64_t id = free_.back();
    free_.pop_back();
    entries_[id - 1] = e;
    return id;
  }
  entries_.push_back(e);
  return entries_.size();
}

PhysicsSystem::Entry* PhysicsSystem::entryOf(BodyId body) {
  if (!physics_.contains(body)) return nullptr;
  const std::uint64_t id = physics_.userData(body);
  return id ? &entries_[id - 1] : nullptr;
}

void PhysicsSystem::untrack(BodyId body) {
  if (!physics_.contains(body)) return;
  // Read before destroyBody, after which the handle no longer leads to the id.
  const std::uint64_t id = physics_.userData(body);
  physics_.destroyBody(body);
  if (id) {
    entries_[id - 1] = Entry{};
    free_.push_back(id);
  }
}

GameObject* PhysicsSystem::objectOf(std::uint64_t userData) const {
  return userData ? entries_[userData - 1].object.get() : nullptr;
}

BoxDesc PhysicsSystem::boxDesc(const BoxCollider& collider, const GameObject& bodyObject) const {
  const GameObject& o = collider.gameObject();
  BoxDesc d;
  // Size (2, 1, 1) under scale (3, 1, -1) gives (3, 0.5, 0.5); abs keeps a mirrored object's
  // extents positive.
  d.halfExtents = glm::abs(0.5f * collider.size * o.lossyScale());
  const glm::vec3 worldCenter = o.transformPoint(collider.center);
  // The body's position and rotation are undone but not its scale, as a Pose has none; the scale
  // stays in the offset.
  d.center = glm::inverse(bodyObject.rotation()) * (worldCenter - bodyObject.position());
  d.trigger = collider.isTrigger;
  return d;
}

void PhysicsSystem::attach(Rigidbody& rb) {
  GameObject& o = rb.gameObject();
  BodyDesc desc;
  desc.pose = poseOf(o);
  desc.motion = rb.isKinematic ? Motion::Kinematic : Motion::Dynamic;
  desc.mass = rb.mass;
  desc.useGravity = rb.useGravity;
  // Wraps into the 32 layers, so 33 becomes 1. The Entry keeps the unwrapped number for later
  // comparison.
  desc.layer = o.layer() & 31;
  desc.listensToTriggers = listensToTriggers(o);
  rb.body_ = physics_.createBody(desc);
  // The order matters: track needs the body's handle, and addBoxes copies the user data set here
  // onto the boxes.
  physics_.setUserData(rb.body_, track(o, rb.body_, false));
  // Freeze 1 becomes factor 0, so (0, 1, 0) gives (1, 0, 1).
  physics_.setLinearFactor(rb.body_, glm::vec3(1) - glm::clamp(rb.freezePosition, 0.0f, 1.0f));
  physics_.setAngularFactor(rb.body_, glm::vec3(1) - glm::clamp(rb.freezeRotation, 0.0f, 1.0f));
  physics_.setDamping(rb.body_, rb.drag, rb.angularDrag);
  addBoxes(rb, o);
}

void PhysicsSystem::addBoxes(Rigidbody& rb, GameObject& at) {
  // One scratch list serves the whole recursion, which works because the loop over it ends before
  // the children are visited.
  colliders_.clear();
  at.getComponents(colliders_);
  for (BoxCollider* c : colliders_) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->ownBody_) {  // it stood alone until this body came
      untrack(c->ownBody_);
      c->ownBody_ = {};
    }
    if (c->box_ && physics_.contains(c->box_)) physics_.destroyBox(c->box_);
    c->box_ = physics_.addBox(rb.body_, boxDesc(*c, rb.gameObject()));
    physics_.setBoxUserData(c->box_, physics_.userData(rb.body_));
    c->system_ = this;
  }
  for (GameObject* child : at.children()) {
    // A child with its own Rigidbody keeps its subtree out of this body.
    if (child->activeInHierarchy() && !child->getComponent<Rigidbody>()) addBoxes(rb, *child);
  }
}

void PhysicsSystem::detach(Rigidbody& rb) {
  untrack(rb.body_);
  rb.body_ = {};
}

void PhysicsSystem::attach(BoxCollider& c) {
  Rigidbody* rb = c.gameObject().getComponentInParent<Rigidbody>();
  // A Rigidbody that is disabled or has no live body is passed over; the collider then stands
  // alone until addBoxes takes it in.
  if (rb && rb->isActiveAndEnabled() && physics_.contains(rb->body())) {
    c.box_ = physics_.addBox(rb->body(), boxDesc(c, rb->gameObject()));
    physics_.setBoxUserData(c.box_, physics_.userData(rb->body()));
    return;
  }
  // No body above: a static body of its own, which follows its object when code moves it.
  GameObject& o = c.gameObject();
  BodyDesc desc;
  desc.pose = poseOf(o);
  desc.motion = Motion::Static;
  desc.layer = o.layer() & 31;
  desc.listensToTriggers = listensToTriggers(o);
  c.ownBody_ = physics_.createBody(desc);
  physics_.setUserData(c.ownBody_, track(o, c.ownBody_, true));
  c.box_ = physics_.addBox(c.ownBody_, boxDesc(c, o));
  physics_.setBoxUserData(c.box_, physics_.userData(c.ownBody_));
}

void PhysicsSystem::detach(BoxCollider& c) {
  if (c.ownBody_) {
    untrack(c.ownBody_);
    c.ownBody_ = {};
  } else if (c.box_ && physics_.contains(c.box_)) {
    physics_.destroyBox(c.box_);
  }
  c.box_ = {};
}

void PhysicsSystem::syncPose(Rigidbody& rb) {
  if (Entry* e = entryOf(rb.body_)) {
    e->written = e->before = poseOf(rb.gameObject());  // a jump: never drawn on the way
    physics_.setPose(rb.body_, e->written);
  }
}

// Only objects whose change count moved on since their entry last matched them are looked at.
void PhysicsSystem::beforePhysicsStep(float) {
  for (Entry& e : entries_) {
    GameObject* o = e.object.get();
    if (!o || o->changeCount() == e.seen || !physics_.contains(e.body)) continue;
    if (o->layer() != e.layer) {
      e.layer = o->layer();
      physics_.setLayer(e.body, e.layer & 31);
    }
    if (o->components().size() != e.components) {
      e.components = o->components().size();
      physics_.setListensToTriggers(e.body, listensToTriggers(*o));
    }
    const Pose now = poseOf(*o);
    e.seen = o->changeCount();
    // The change was something other than a move; going on would also wipe the pose that drawing
    // blends from.
    if (samePose(now, e.written)) continue;
    // Code moved the object: kinematic bodies sweep there, the others jump.
    if (physics_.motion(e.body) == Motion::Kinematic) {
      physics_.moveKinematic(e.body, now);
    } else {
      physics_.setPose(e.body, now);
    }
    e.written = e.before = now;
  }
}

void PhysicsSystem::listDynamic() {
  dynamicAt_ = physics_.motionChanges();
  dynamic_.clear();
  for (std::uint32_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (e.object && physics_.motion(e.body) == Motion::Dynamic) dynamic_.push_back(i);
  }
  drawOrder_.assign(dynamic_.begin(), dynamic_.end());
  // Sorted by object address, so drawShifts yields its list in that order; std::less gives
  // pointers a total order.
  std::sort(drawOrder_.begin(), drawOrder_.end(), [this](std::uint32_t a, std::uint32_t b) {
    return std::less<>()(entries_[a].object.get(), entries_[b].object.get());
  });
}

void PhysicsSystem::physicsStep(float dt) {
  if (dynamicAt_ != physics_.motionChanges()) listDynamic();
  for (std::uint32_t i : dynamic_) entries_[i].before = entries_[i].written;
  physics_.step(dt);
  for (std::uint32_t i : dynamic_) {
    Entry& e = entries_[i];
    GameObject* o = e.object.get();
    if (!o || !physics_.contains(e.body)) continue;
    // Compared before the setters below can move the change count on.
    const bool matched = o->changeCount() == e.seen;
    const Pose p = physics_.pose(e.body);
    o->setPosition(p.position);
    o->setRotation(p.rotation);
    // Read back instead of copying p, since going through a parent's transform may round, and the
    // exact comparison would take that for a move by code.
    e.written = poseOf(*o);
    // What the step wrote needs no second look; a change made before it still does.
    if (matched) e.seen = o->changeCount();
  }
  // Last, because handlers may create bodies, and growing entries_ would invalidate the references
  // held in the loop.
  dispatch();
}

std::span<const PhysicsSystem::DrawShift> PhysicsSystem::drawShifts() {
  if (dynamicAt_ != physics_.motionChanges()) listDynamic();
  shifts_.clear();
  const Time& t = world_.time();
  // At time 1.03, with the last fixed step at 1.02 and steps of 0.02, alpha is 0.5.
  const float alpha = glm::clamp(static_cast<float>((t.time - t.fixedTime) / t.fixedDeltaTime), 0.0f, 1.0f);
  bool moving = false;
  for (std::uint32_t i : drawOrder_) {
    const Entry& e = entries_[i];
    const GameObject* o = e.object.get();
    if (!o) continue;
    glm::mat4 shift(1);
    // Each body stands for its own subtree, still or not: a body below a moving one is not shifted with it.
    if (!samePose(e.before, e.written) && samePose(poseOf(*o), e.written)) {
      const glm::vec3 at = glm::mix(e.before.position, e.written.position, alpha);
      const glm::quat turn =
          glm::slerp(e.before.rotation, e.written.rotation, alpha) * glm::conjugate(e.written.rotation);
      shift = glm::mat4_cast(turn);
      // The shift is applied on top of the written pose: with x going from 0 to 2 and alpha 0.5,
      // at is 1 and the translation -1, so the object is drawn at 1.
      shift[3] = glm::vec4(at - turn * e.written.position, 1);
      moving = true;
    }
    shifts_.push_back({o, shift});
  }
  if (!moving) shifts_.clear();
  return shifts_;
}

void PhysicsSystem::dispatch() {
  for (const ContactEvent& ev : physics_.events()) {
    // Ref notices when a handler destroys an object, hence the second look at b after a's handler
    // has run.
    Ref<GameObject> a(objectOf(ev.a.userData));
    Ref<GameObject> b(objectOf(ev.b.userData));
    if (!a || !b) continue;
    Collision toA{b.get(), ev.point, ev.normal, ev.relativeVelocity, -1, -1};
    // The event is written from a's side, so b gets the normal and velocity reversed.
    Collision toB{a.get(), ev.point, -ev.normal, -ev.relativeVelocity, -1, -1};
    switch (ev.kind) {
      case ContactKind::CollisionBegin:
        a->sendCollisionEnter(toA);
        if (b) b->sendCollisionEnter(toB);
        break;
      case ContactKind::CollisionStay:
        a->sendCollisionStay(toA);
        if (b) b->sendCollisionStay(toB);
        break;
      case ContactKind::CollisionEnd:
        a->sendCollisionExit(toA);
        if (b) b->sendCollisionExit(toB);
        break;
      case ContactKind::TriggerEnter:
        a->sendTriggerEnter(toA);
        if (b) b->sendTriggerEnter(toB);
        break;
      case ContactKind::TriggerExit:
        a->sendTriggerExit(toA);
        if (b) b->sendTriggerExit(toB);
        break;
      // An id freed by an earlier handler may already belong to another object; the Cancelled mark
      // keeps that object from hearing the event.
      case ContactKind::Cancelled: break;
    }
  }
}

std::optional<PhysicsSystem::Hit> PhysicsSystem::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                         LayerMask mask, bool hitTriggers) const {
  const auto hit = physics_.raycast(origin, direction, maxDistance, mask, hitTriggers);
  if (!hit) return std::nullopt;
  // Boxes carry their body's id, so a hit on a child's collider gives the object that owns the
  // body.
  return Hit{objectOf(hit->boxUserData ? hit->boxUserData : hit->bodyUserData), hit->point, hit->normal, hit->distance};
}

}  // namespace engine::physics
