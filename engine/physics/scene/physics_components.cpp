/*
 * Connects scene components to the physics world. Enabling a component looks up PhysicsSystem and
 * attaches to it, which creates the body or box and fills in the handle; disabling detaches and
 * forgets the system. In between, the methods pass calls on through that handle; without one they
 * leave the physics world alone and velocities read as zero. Fields written while detached take
 * effect at the next attach, which reads them.
 */
#include "engine/physics/scene/physics_components.h"

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/physics/scene/physics_system.h"

namespace engine::physics {

void Rigidbody::onEnable() {
  system_ = world().service<PhysicsSystem>();
  if (system_) system_->attach(*this);
}

void Rigidbody::onDisable() {
  // Looked up again: the system may have gone before the objects at shutdown.
  if (system_ && world().service<PhysicsSystem>() == system_) system_->detach(*this);
  system_ = nullptr;
}

void Rigidbody::setKinematic(bool kinematic) {
  isKinematic = kinematic;
  if (system_ && body_) system_->physics().setKinematic(body_, kinematic);
}

void Rigidbody::setUseGravity(bool on) {
  useGravity = on;
  if (system_ && body_) system_->physics().setUseGravity(body_, on);
}

void Rigidbody::addForce(glm::vec3 force, ForceMode mode) {
  if (system_ && body_) system_->physics().addForce(body_, force, mode);
}

void Rigidbody::addForceAtPosition(glm::vec3 force, glm::vec3 point, ForceMode mode) {
  if (system_ && body_) system_->physics().addForceAtPosition(body_, force, point, mode);
}

glm::vec3 Rigidbody::velocity() const {
  return system_ && body_ ? system_->physics().linearVelocity(body_) : glm::vec3(0);
}
void Rigidbody::setVelocity(glm::vec3 v) {
  if (system_ && body_) system_->physics().setLinearVelocity(body_, v);
}
glm::vec3 Rigidbody::angularVelocity() const {
  return system_ && body_ ? system_->physics().angularVelocity(body_) : glm::vec3(0);
}
void Rigidbody::setAngularVelocity(glm::vec3 v) {
  if (system_ && body_) system_->physics().setAngularVelocity(body_, v);
}
void Rigidbody::teleport() {
  if (system_ && body_) system_->syncPose(*this);
}

void BoxCollider::onEnable() {
  system_ = world().service<PhysicsSystem>();
  if (system_) system_->attach(*this);
}

void BoxCollider::onDisable() {
  if (system_ && world().service<PhysicsSystem>() == system_) system_->detach(*this);
  system_ = nullptr;
}

void BoxCollider::setTrigger(bool trigger) {
  isTrigger = trigger;
  // The handle can outlive its box, for example when the body it belonged to has been destroyed,
  // so contains is asked as well.
  if (system_ && box_ && system_->physics().contains(box_)) system_->physics().setBoxTrigger(box_, trigger);
}

void BoxCollider::setGeometry(glm::vec3 newCenter, glm::vec3 newSize) {
  center = newCenter;
  size = newSize;
  if (system_ && box_ && system_->physics().contains(box_)) {
    // The box is made anew, so box() returns a different handle afterwards; a collider with a body
    // of its own gets a new body too.
    system_->detach(*this);
    system_->attach(*this);
  }
}

void registerPhysicsTypes(TypeRegistry& types) {
  // The handles and the system pointer are left out: they are filled in at run time by attaching.
  types.add<Rigidbody>("Rigidbody")
      .field("mass", &Rigidbody::mass)
      .field("isKinematic", &Rigidbody::isKinematic)
      .field("useGravity", &Rigidbody::useGravity)
      .field("freezePosition", &Rigidbody::freezePosition)
      .field("freezeRotation", &Rigidbody::freezeRotation)
      .field("drag", &Rigidbody::drag)
      .field("angularDrag", &Rigidbody::angularDrag);
  types.add<BoxCollider>("BoxCollider")
      .field("size", &BoxCollider::size)
      .field("center", &BoxCollider::center)
      .field("isTrigger", &BoxCollider::isTrigger);
}

}  // namespace engine::physics
