#pragma once

#include "engine/physics/physics_types.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <span>

namespace engine::physics {

// The rigid-body world: bodies made of boxes, hinges, ray casts, layers and contact events.
//
// The host calls step() once per fixed step; each call is exactly one step of that length, with
// no sub-steps and no interpolation: poses read afterwards are where Bullet put the bodies.
// Nothing of the host runs inside step(). Afterwards events() lists what began, stayed and ended
// in that step, one event per pair, which the host hands to both sides. Stay is reported every
// step while a pair touches and either body is awake; triggers report enter and exit only.
//
// Creating and destroying bodies, boxes and hinges is fine between steps and while the host walks
// the events: destroying a body or box marks the events that name it Cancelled in place, so the
// list neither moves nor dangles. A destroyed body's pairs end silently (no end or exit follows);
// a destroyed box's pairs go on through the body's other boxes, or end with an event that no
// longer names the box. Calling step() again replaces the list.
//
// Handles of destroyed things stay invalid; every call with one does nothing and every query
// gives a default. Bodies sleep when they rest; any change made through this class wakes them.
class PhysicsWorld {
 public:
  explicit PhysicsWorld(glm::vec3 gravity = {0.0f, -9.81f, 0.0f});
  ~PhysicsWorld();
  PhysicsWorld(PhysicsWorld&&) noexcept;  // a moved-from world may only be destroyed or assigned
  PhysicsWorld& operator=(PhysicsWorld&&) noexcept;

  void step(float dt);
  std::span<const ContactEvent> events() const;
  // Pairs of collision objects whose bounds overlap and that may touch: what each step tests.
  std::size_t pairCount() const;

  void setGravity(glm::vec3 gravity);
  glm::vec3 gravity() const;

  // Which layers touch; set up before bodies exist, as a change re-pairs every body.
  void setLayerCollision(int layerA, int layerB, bool collide);
  bool layersCollide(int layerA, int layerB) const;

  // The nearest box along the ray on a layer in the mask, trigger boxes included unless asked.
  std::optional<RayHit> raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, LayerMask mask = allLayers,
                                bool hitTriggers = true) const;

  // Bodies. A new body has no boxes: it touches nothing until one is added.
  BodyId createBody(const BodyDesc& desc);
  void destroyBody(BodyId body);
  bool contains(BodyId body) const;
  std::size_t bodyCount() const;
  // Moves on whenever a body comes, goes or changes motion: a list of the dynamic bodies kept
  // elsewhere holds while it stands.
  std::uint64_t motionChanges() const;

  void setMotion(BodyId body, Motion motion);
  Motion motion(BodyId body) const;
  void setKinematic(BodyId body, bool kinematic);  // between kinematic and dynamic
  bool isKinematic(BodyId body) const;
  void setMass(BodyId body, float mass);
  float mass(BodyId body) const;
  void setUseGravity(BodyId body, bool useGravity);
  bool usesGravity(BodyId body) const;

  Pose pose(BodyId body) const;
  // Teleports: no velocity comes from the jump, velocities are kept (zero for kinematic bodies).
  void setPose(BodyId body, const Pose& pose);
  // A kinematic body reaches the pose over the next step, moving what it touches on the way;
  // other bodies are teleported.
  void moveKinematic(BodyId body, const Pose& pose);
  glm::vec3 centerOfMass(BodyId body) const;  // in the world

  glm::vec3 linearVelocity(BodyId body) const;
  void setLinearVelocity(BodyId body, glm::vec3 velocity);
  glm::vec3 angularVelocity(BodyId body) const;  // radians per second
  void setAngularVelocity(BodyId body, glm::vec3 velocity);
  // 1 moves freely along (about) a world axis, 0 locks it.
  void setLinearFactor(BodyId body, glm::vec3 factor);
  glm::vec3 linearFactor(BodyId body) const;
  void setAngularFactor(BodyId body, glm::vec3 factor);
  glm::vec3 angularFactor(BodyId body) const;
  // Fractions of velocity lost per second, 0 to 1.
  void setDamping(BodyId body, float linear, float angular);

  // Forces act on dynamic bodies only. At a point, the push also turns the body about its
  // centre of mass.
  void addForce(BodyId body, glm::vec3 force, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(BodyId body, glm::vec3 force, glm::vec3 point, ForceMode mode = ForceMode::Force);

  bool isAwake(BodyId body) const;
  void wake(BodyId body);

  void setLayer(BodyId body, int layer);
  int layer(BodyId body) const;
  // See BodyDesc; a change re-pairs the body.
  void setListensToTriggers(BodyId body, bool listens);
  bool listensToTriggers(BodyId body) const;
  void setUserData(BodyId body, std::uint64_t userData);
  std::uint64_t userData(BodyId body) const;

  // Boxes. Resizing is cheap (the growing knife resizes every step); adding, destroying and
  // switching between trigger and solid re-pair the body.
  BoxId addBox(BodyId body, const BoxDesc& box);
  void destroyBox(BoxId box);
  bool contains(BoxId box) const;
  void setBoxTrigger(BoxId box, bool trigger);
  void setBoxGeometry(BoxId box, glm::vec3 center, glm::vec3 halfExtents);
  void setBoxUserData(BoxId box, std::uint64_t userData);
  BoxDesc box(BoxId box) const;
  BodyId boxBody(BoxId box) const;

  // Hinges turn about a world axis through a world anchor, fixed in the world or joining two
  // bodies (which then do not collide with each other).
  HingeId addHinge(BodyId body, glm::vec3 worldAnchor, glm::vec3 worldAxis);
  HingeId addHinge(BodyId bodyA, BodyId bodyB, glm::vec3 worldAnchor, glm::vec3 worldAxis);
  void removeHinge(HingeId hinge);
  bool contains(HingeId hinge) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::physics
