#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/physics/physics_types.h"

namespace engine {
class TypeRegistry;
}

namespace engine::physics {

class PhysicsSystem;

// A body that the physics world moves (dynamic) or that moves itself through the world
// (kinematic). Box colliders on its object and on children without a body of their own are its
// shape; children's boxes keep their offset but not their own rotation.
class Rigidbody : public Component {
 public:
  float mass = 1;
  bool isKinematic = false;
  bool useGravity = true;
  glm::vec3 freezePosition{0};  // 1 locks that axis
  glm::vec3 freezeRotation{0};
  float drag = 0;
  float angularDrag = 0.05f;

  void onEnable() override;
  void onDisable() override;

  void setKinematic(bool kinematic);
  void setUseGravity(bool on);
  void addForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(glm::vec3 force, glm::vec3 point, ForceMode mode = ForceMode::Force);
  glm::vec3 velocity() const;
  void setVelocity(glm::vec3 v);
  glm::vec3 angularVelocity() const;
  void setAngularVelocity(glm::vec3 v);
  // Puts the body where its object now is, e.g. after code moved it.
  void teleport();

  BodyId body() const { return body_; }

 private:
  friend class PhysicsSystem;
  PhysicsSystem* system_ = nullptr;
  BodyId body_;
};

// A box shape: part of the nearest body above it, or a static body of its own.
class BoxCollider : public Component {
 public:
  glm::vec3 size{1};
  glm::vec3 center{0};
  bool isTrigger = false;

  void onEnable() override;
  void onDisable() override;

  void setTrigger(bool trigger);
  void setGeometry(glm::vec3 newCenter, glm::vec3 newSize);

  BoxId box() const { return box_; }

 private:
  friend class PhysicsSystem;
  PhysicsSystem* system_ = nullptr;
  BoxId box_;
  BodyId ownBody_;  // set when the collider has no body above it
};

void registerPhysicsTypes(TypeRegistry& types);

}  // namespace engine::physics
