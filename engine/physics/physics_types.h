#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <limits>

namespace engine::physics {

inline constexpr int layerCount = 32;
using LayerMask = std::uint32_t;
inline constexpr LayerMask allLayers = 0xFFFFFFFFu;

constexpr LayerMask layerBit(int layer) { return LayerMask{1} << layer; }

// A generational handle: a slot index and the generation the slot had when the thing was made.
// A handle to something destroyed stays invalid even after its slot is reused.
template <class Tag>
struct Id {
  static constexpr std::uint32_t none = std::numeric_limits<std::uint32_t>::max();

  std::uint32_t index = none;
  std::uint32_t generation = 0;

  explicit operator bool() const { return index != none; }
  bool operator==(const Id&) const = default;
};

using BodyId = Id<struct BodyTag>;
using BoxId = Id<struct BoxTag>;
using HingeId = Id<struct HingeTag>;

// A body's placement: the origin its boxes are placed from, not its centre of mass.
struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Static bodies never move by themselves; kinematic ones move only where they are put and push
// dynamic ones; dynamic ones are simulated.
enum class Motion : std::uint8_t { Static, Kinematic, Dynamic };

// How addForce reads its vector. Force and Impulse are divided by the mass (and the inertia, at a
// point); Acceleration and VelocityChange ignore mass and inertia both. Force and Acceleration are
// applied over the next step, Impulse and VelocityChange change the velocity at once.
enum class ForceMode : std::uint8_t { Force, Acceleration, Impulse, VelocityChange };

struct BodyDesc {
  Pose pose;
  Motion motion = Motion::Dynamic;
  float mass = 1.0f;  // used while dynamic; not positive counts as 1
  bool useGravity = true;
  int layer = 0;
  std::uint64_t userData = 0;
  // Whether anything hears this body's trigger events. A pair with a trigger box is only made
  // when a side listens: crowds of trigger boxes that nobody hears cost nothing.
  bool listensToTriggers = true;
};

// One box of a body, axis-aligned in the body's frame. Solid boxes give the body its centre of
// mass and inertia (uniform density); trigger boxes only report what enters them.
struct BoxDesc {
  glm::vec3 center{0.0f};
  glm::vec3 halfExtents{0.5f};
  bool trigger = false;
  std::uint64_t userData = 0;
};

struct RayHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
  BodyId body;
  BoxId box;
  std::uint64_t bodyUserData = 0;
  std::uint64_t boxUserData = 0;
};

// Cancelled marks an event whose body or box was destroyed after the step reported it.
enum class ContactKind : std::uint8_t {
  CollisionBegin,
  CollisionStay,
  CollisionEnd,
  TriggerEnter,
  TriggerExit,
  Cancelled,
};

struct ContactSide {
  BodyId body;
  BoxId box;  // the box that touched; invalid once that box is gone
  std::uint64_t userData = 0;
  std::uint64_t boxUserData = 0;
  bool trigger = false;  // the touching box is a trigger box
};

// One event per pair of bodies (per solid/trigger part of each), for the host to hand to both.
struct ContactEvent {
  ContactKind kind = ContactKind::Cancelled;
  ContactSide a;
  ContactSide b;
  glm::vec3 point{0.0f};             // the deepest contact point, in the world
  glm::vec3 normal{0.0f};            // on b's surface, pointing towards a
  glm::vec3 relativeVelocity{0.0f};  // a's velocity minus b's at the point, as the step began
};

}  // namespace engine::physics
