#pragma once

// Bare Bullet holding the bodies of a level as our physics world holds them, as a Bullet user
// would build and step them: the other side of the level benchmarks.
//
// It is the floor a host can reach: bodies that do not move sleep, triggers of still bodies
// included, so Bullet neither updates their bounds nor tests their pairs. Bodies that code moves
// (recorded from the game with Moves) stay awake and are put where the game put them before each
// frame's steps; a dynamic body's triggers follow it while it is awake.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/scene/physics_components.h"

namespace bench {

using engine::physics::BodyId;
using engine::physics::BoxDesc;
using engine::physics::Motion;
using engine::physics::PhysicsWorld;
using engine::physics::Pose;

// One body of our physics world: its boxes and its state at the moment it was read.
struct BodyShape {
  BodyId id;
  Motion motion = Motion::Static;
  Pose pose;
  int layer = 0;
  bool listens = true;
  float mass = 1;
  bool gravity = true;
  bool awake = true;
  glm::vec3 linear{0}, angular{0}, linearFactor{1}, angularFactor{1};
  float linearDamping = 0, angularDamping = 0;
  std::vector<BoxDesc> solid, trigger;
};

// The bodies of the scene's box colliders, in body order.
inline std::vector<BodyShape> bodiesOf(engine::World& scene, PhysicsWorld& physics) {
  std::map<std::uint32_t, BodyShape> bodies;
  for (engine::physics::BoxCollider* c : scene.findObjectsOfType<engine::physics::BoxCollider>()) {
    if (!physics.contains(c->box())) continue;
    const BodyId id = physics.boxBody(c->box());
    BodyShape& b = bodies[id.index];
    if (!b.id) {
      b.id = id;
      b.motion = physics.motion(id);
      b.pose = physics.pose(id);
      b.layer = physics.layer(id);
      b.listens = physics.listensToTriggers(id);
      b.mass = physics.mass(id);
      b.gravity = physics.usesGravity(id);
      b.awake = physics.isAwake(id);
      b.linear = physics.linearVelocity(id);
      b.angular = physics.angularVelocity(id);
      b.linearFactor = physics.linearFactor(id);
      b.angularFactor = physics.angularFactor(id);
    }
    const BoxDesc d = physics.box(c->box());
    (d.trigger ? b.trigger : b.solid).push_back(d);
  }
  for (engine::physics::Rigidbody* rb : scene.findObjectsOfType<engine::physics::Rigidbody>()) {
    const auto it = bodies.find(rb->body().index);
    if (it == bodies.end() || it->second.id != rb->body()) continue;
    it->second.linearDamping = std::clamp(rb->drag, 0.0f, 1.0f);
    it->second.angularDamping = std::clamp(rb->angularDrag, 0.0f, 1.0f);
  }
  std::vector<BodyShape> out;
  out.reserve(bodies.size());
  for (auto& [index, b] : bodies) out.push_back(std::move(b));
  return out;
}

// Where the game put the bodies that are not dynamic, frame by frame from the moment the bodies
// were read: what a bare host must move too.
class Moves {
 public:
  struct Move {
    std::size_t body;  // index among the bodies read
    Pose pose;
  };

  explicit Moves(const std::vector<BodyShape>& bodies) {
    for (std::size_t i = 0; i < bodies.size(); ++i)
      if (bodies[i].motion != Motion::Dynamic) watched_.push_back({i, bodies[i].id, bodies[i].pose});
    moved_.assign(bodies.size(), false);
  }

  // After each frame of the game.
  void record(const PhysicsWorld& physics) {
    std::vector<Move>& frame = frames_.emplace_back();
    for (Watched& w : watched_) {
      if (!physics.contains(w.id)) continue;
      const Pose now = physics.pose(w.id);
      if (now.position == w.last.position && now.rotation == w.last.rotation) continue;
      w.last = now;
      moved_[w.body] = true;
      frame.push_back({w.body, now});
    }
  }

  const std::vector<std::vector<Move>>& frames() const { return frames_; }
  // Which bodies moved at all: they cannot sleep.
  const std::vector<bool>& moved() const { return moved_; }

 private:
  struct Watched {
    std::size_t body;
    BodyId id;
    Pose last;
  };
  std::vector<Watched> watched_;
  std::vector<bool> moved_;
  std::vector<std::vector<Move>> frames_;
};

inline btVector3 bt(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline btTransform bt(const Pose& p) {
  return btTransform(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w), bt(p.position));
}
inline btTransform shifted(btVector3 offset) { return btTransform(btQuaternion::getIdentity(), offset); }

// Our pair rules as a Bullet user writes them: user index = layer, index 2 = motion (0 static,
// 1 kinematic, 2 dynamic) plus 4 when the body hears triggers, index 3 = body.
struct PairRules final : btOverlapFilterCallback {
  std::uint32_t rows[engine::physics::layerCount] = {};
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const auto& a = *static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto& b = *static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (a.getUserIndex3() == b.getUserIndex3()) return false;
    if (!(rows[a.getUserIndex()] & engine::physics::layerBit(b.getUserIndex()))) return false;
    const int motionA = a.getUserIndex2() & 3, motionB = b.getUserIndex2() & 3;
    if (!a.hasContactResponse() || !b.hasContactResponse())
      return ((a.getUserIndex2() | b.getUserIndex2()) & 4) && (motionA != 0 || motionB != 0);
    return motionA == 2 || motionB == 2;
  }
};

// A plain btDiscreteDynamicsWorld with the same bodies: a rigid body at the centre of its solid
// boxes (weighted by volume), and a collision object without contact response for its trigger
// boxes; a compound where a part has several boxes. The chef's hinge is the one thing left out.
class BareBullet {
 public:
  static constexpr btScalar kFriction = 0.7746f;  // as our bodies
  static constexpr btScalar kSleep = 0.05f;

  explicit BareBullet(const PhysicsWorld& physics) {
    world_.setGravity(bt(physics.gravity()));
    world_.setForceUpdateAllAabbs(false);  // as ours: only what is awake has its bounds computed
    for (int a = 0; a < engine::physics::layerCount; ++a)
      for (int b = 0; b < engine::physics::layerCount; ++b)
        if (physics.layersCollide(a, b)) rules_.rows[a] |= engine::physics::layerBit(b);
    world_.getPairCache()->setOverlapFilterCallback(&rules_);
  }
  ~BareBullet() { remove(); }
  BareBullet(const BareBullet&) = delete;
  BareBullet& operator=(const BareBullet&) = delete;

  // `moved`: which of the bodies code moves (see Moves); none when empty.
  void add(const std::vector<BodyShape>& bodies, const std::vector<bool>& moved = {}) {
    placed_.reserve(placed_.size() + bodies.size());
    for (std::size_t i = 0; i < bodies.size(); ++i) add(bodies[i], i < moved.size() && moved[i]);
  }

  // One body more, made by the game during a run; its index follows those of the bodies before it.
  void add(const BodyShape& body) { add(body, false); }

  // Takes out a body the game destroyed during a run, by its index.
  void remove(std::size_t body) {
    Placed& p = placed_[body];
    if (p.trigger) {
      world_.removeCollisionObject(p.trigger);
      std::erase_if(followers_, [&](const Follower& f) { return f.trigger == p.trigger; });
      retire(triggers_, p.trigger);
    }
    if (p.rigid) {
      world_.removeRigidBody(p.rigid);
      std::erase(moving_, p.rigid);
      retire(rigid_, p.rigid);
    }
    p = Placed{};
  }

  void remove() {
    for (auto& t : triggers_) world_.removeCollisionObject(t.get());
    for (auto& r : rigid_) world_.removeRigidBody(r.get());
    triggers_.clear();
    rigid_.clear();
    shapes_.clear();
    retired_.clear();
    placed_.clear();
    followers_.clear();
    moving_.clear();
  }

  // Has the broadphase file bodies just added, without moving anything: a host's world has done so
  // long before any frame that is timed.
  void settle() {
    for (int i = 0; i < 4; ++i) {
      world_.updateAabbs();
      world_.computeOverlappingPairs();
    }
  }

  // Puts a body that code moves (by its index in add's list) where the game put it.
  void place(std::size_t body, const Pose& pose) {
    const Placed& p = placed_[body];
    const btTransform origin = bt(pose);
    if (p.rigid) p.rigid->setWorldTransform(origin * shifted(p.centre));
    if (p.trigger) p.trigger->setWorldTransform(origin * shifted(p.triggerAt));
  }
  void place(const std::vector<Moves::Move>& moves) {
    for (const Moves::Move& m : moves) place(m.body, m.pose);
  }

  // One step, reading every moving body's pose back afterwards, as any host must.
  void step(btScalar dt) {
    world_.stepSimulation(dt, 0, dt);
    for (const Follower& f : followers_) {
      if (!f.body->isActive()) {
        f.trigger->setActivationState(ISLAND_SLEEPING);
        continue;
      }
      f.trigger->setActivationState(ACTIVE_TAG);
      f.trigger->setWorldTransform(f.body->getWorldTransform() * f.offset);
    }
    for (btRigidBody* b : moving_) {
      const btTransform& t = b->getWorldTransform();
      benchmark::DoNotOptimize(t.getOrigin());
      benchmark::DoNotOptimize(t.getRotation());
    }
  }

  std::size_t pairs() { return static_cast<std::size_t>(world_.getPairCache()->getNumOverlappingPairs()); }
  std::size_t objects() const { return rigid_.size() + triggers_.size(); }
  std::size_t moving() const { return moving_.size(); }
  std::size_t awake() const {
    return static_cast<std::size_t>(
        std::count_if(moving_.begin(), moving_.end(), [](const btRigidBody* b) { return b->isActive(); }));
  }

 private:
  struct Placed {
    btRigidBody* rigid = nullptr;
    btCollisionObject* trigger = nullptr;
    btVector3 centre{0, 0, 0};     // of the rigid body, from the body origin
    btVector3 triggerAt{0, 0, 0};  // of the trigger object, from the body origin
  };
  struct Follower {
    btCollisionObject* trigger;
    btRigidBody* body;
    btTransform offset;  // from the rigid body's frame
  };

  template <class T>
  void retire(std::vector<std::unique_ptr<T>>& objects, btCollisionObject* object) {
    const auto it = std::find_if(objects.begin(), objects.end(), [&](const auto& o) { return o.get() == object; });
    retired_.push_back(std::move(*it));
    objects.erase(it);
  }

  // One shape for boxes placed from `origin`.
  btCollisionShape* shapeOf(const std::vector<BoxDesc>& boxes, btVector3 origin) {
    if (boxes.size() == 1) {
      shapes_.push_back(std::make_unique<btBoxShape>(bt(boxes.front().halfExtents)));
    } else {
      auto compound = std::make_unique<btCompoundShape>();
      for (const BoxDesc& d : boxes) {
        shapes_.push_back(std::make_unique<btBoxShape>(bt(d.halfExtents)));
        compound->addChildShape(shifted(bt(d.center) - origin), shapes_.back().get());
      }
      shapes_.push_back(std::move(compound));
    }
    return shapes_.back().get();
  }

  void add(const BodyShape& b, bool moved) {
    const int number = static_cast<int>(placed_.size()) + 1;
    const int kind = (b.motion == Motion::Static ? 0 : b.motion == Motion::Kinematic ? 1 : 2) | (b.listens ? 4 : 0);
    Placed& placed = placed_.emplace_back();
    const btTransform origin = bt(b.pose);
    btVector3 centre(0, 0, 0);
    float volume = 0;
    for (const BoxDesc& d : b.solid) {
      const float v = d.halfExtents.x * d.halfExtents.y * d.halfExtents.z;
      centre += v * bt(d.center);
      volume += v;
    }
    if (volume > 0) centre /= volume;
    placed.centre = centre;
    const bool dynamic = b.motion == Motion::Dynamic;

    if (!b.solid.empty() || dynamic) {
      btCollisionShape* shape = nullptr;
      if (b.solid.empty()) {  // a dynamic body of triggers alone still falls
        shapes_.push_back(std::make_unique<btCompoundShape>());
        shape = shapes_.back().get();
      } else {
        shape = shapeOf(b.solid, centre);
      }
      const btScalar mass = dynamic ? b.mass : 0;
      btVector3 inertia(0, 0, 0);
      if (mass > 0 && !b.solid.empty()) shape->calculateLocalInertia(mass, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
      info.m_startWorldTransform = origin * shifted(centre);
      info.m_friction = kFriction;
      info.m_linearSleepingThreshold = kSleep;
      info.m_angularSleepingThreshold = kSleep;
      info.m_linearDamping = b.linearDamping;
      info.m_angularDamping = b.angularDamping;
      auto body = std::make_unique<btRigidBody>(info);
      body->setUserIndex(b.layer);
      body->setUserIndex2(kind);
      body->setUserIndex3(number);
      if (!dynamic && moved) {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setActivationState(DISABLE_DEACTIVATION);
      }
      world_.addRigidBody(body.get());  // a body of no mass that is not moved is static: asleep
      if (dynamic) {
        if (!b.gravity) {
          body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
          body->setGravity(btVector3(0, 0, 0));
        }
        body->setLinearVelocity(bt(b.linear));
        body->setAngularVelocity(bt(b.angular));
        body->setLinearFactor(bt(b.linearFactor));
        body->setAngularFactor(bt(b.angularFactor));
        if (!b.awake) body->setActivationState(ISLAND_SLEEPING);
      }
      if (dynamic || moved) moving_.push_back(body.get());
      placed.rigid = body.get();
      rigid_.push_back(std::move(body));
    }

    if (!b.trigger.empty()) {
      const btVector3 at = b.trigger.size() == 1 ? bt(b.trigger.front().center) : btVector3(0, 0, 0);
      auto trigger = std::make_unique<btCollisionObject>();
      trigger->setCollisionShape(shapeOf(b.trigger, at));
      trigger->setWorldTransform(origin * shifted(at));
      trigger->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      trigger->setUserIndex(b.layer);
      trigger->setUserIndex2(kind);
      trigger->setUserIndex3(number);
      // Still triggers sleep; those of moving bodies are awake, a dynamic body's while it is.
      if (moved) {
        trigger->setActivationState(DISABLE_DEACTIVATION);
      } else if (!dynamic || !b.awake) {
        trigger->setActivationState(ISLAND_SLEEPING);
      }
      world_.addCollisionObject(trigger.get());
      if (dynamic) followers_.push_back({trigger.get(), placed.rigid, shifted(-centre) * shifted(at)});
      placed.triggerAt = at;
      placed.trigger = trigger.get();
      triggers_.push_back(std::move(trigger));
    }
  }

  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  PairRules rules_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btRigidBody>> rigid_;
  std::vector<std::unique_ptr<btCollisionObject>> triggers_;
  std::vector<std::unique_ptr<btCollisionObject>> retired_;  // taken out during a run
  std::vector<Placed> placed_;
  std::vector<Follower> followers_;
  std::vector<btRigidBody*> moving_;
};

// A run of frames of the game as bare Bullet replays it: the bodies as they stood before it, the
// steps the game took in each frame, where its code put what it moved, and the bodies it made
// and destroyed on the way (the splinters of a landing, a piece cut off), each after the frame
// that made or destroyed it.
class Replay {
 public:
  // Reads the bodies, then plays `frames` frames through `frame`, which gives the steps it took.
  template <class Frame>
  Replay(engine::World& scene, PhysicsWorld& physics, int frames, Frame&& frame)
      : bodies_(bodiesOf(scene, physics)), moves_(bodies_) {
    std::map<std::uint64_t, std::size_t> live;  // body handle -> index in the bare world
    auto key = [](BodyId id) { return (std::uint64_t{id.generation} << 32) | id.index; };
    for (std::size_t i = 0; i < bodies_.size(); ++i) live[key(bodies_[i].id)] = i;
    std::size_t count = bodies_.size();
    for (int i = 0; i < frames; ++i) {
      steps_.push_back(frame());
      moves_.record(physics);
      Changes& changes = changes_.emplace_back();
      for (auto it = live.begin(); it != live.end();) {
        if (physics.contains(
                BodyId{static_cast<std::uint32_t>(it->first), static_cast<std::uint32_t>(it->first >> 32)})) {
          ++it;
        } else {
          changes.gone.push_back(it->second);
          it = live.erase(it);
        }
      }
      for (BodyShape& b : bodiesOf(scene, physics))
        if (live.emplace(key(b.id), count).second) {
          changes.born.push_back(std::move(b));
          ++count;
        }
    }
  }

  const std::vector<BodyShape>& bodies() const { return bodies_; }

  // Puts the bodies into a fresh bare world.
  void fill(BareBullet& bare) const {
    bare.add(bodies_, moves_.moved());
    bare.settle();
  }
  // The run's frames; `timed(i, seconds)` hears how long each took.
  template <class Timed>
  void play(BareBullet& bare, btScalar dt, Timed&& timed) const {
    using Clock = std::chrono::steady_clock;
    for (std::size_t i = 0; i < steps_.size(); ++i) {
      const auto start = Clock::now();
      bare.place(moves_.frames()[i]);
      for (int s = 0; s < steps_[i]; ++s) bare.step(dt);
      for (std::size_t gone : changes_[i].gone) bare.remove(gone);
      for (const BodyShape& b : changes_[i].born) bare.add(b);
      timed(i, std::chrono::duration<double>(Clock::now() - start).count());
    }
  }
  int steps(std::size_t frame) const { return steps_[frame]; }

 private:
  struct Changes {
    std::vector<BodyShape> born;
    std::vector<std::size_t> gone;
  };
  std::vector<BodyShape> bodies_;
  Moves moves_;
  std::vector<int> steps_;
  std::vector<Changes> changes_;
};

}  // namespace bench
