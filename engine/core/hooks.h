#pragma once

#include <cstdint>
#include <type_traits>

#include <glm/vec3.hpp>

namespace engine {

class GameObject;
class Component;

// What a contact tells each side about the other.
struct Collision {
  GameObject* other = nullptr;
  glm::vec3 point{0};
  glm::vec3 normal{0};  // from the other object towards this one
  glm::vec3 relativeVelocity{0};
  int otherShape = -1;  // index of the other side's box shape, -1 when unknown
  int ownShape = -1;
};

// Per-frame hooks a component class may override. Only classes that override a hook are put on
// the world's list for it, so thousands of passive components cost nothing per frame.
enum HookBits : uint32_t {
  kHookFixedUpdate = 1u << 0,
  kHookUpdate = 1u << 1,
  kHookLateUpdate = 1u << 2,
  kHookTriggers = 1u << 3,    // onTriggerEnter or onTriggerExit: physics pairs trigger boxes only for these
  kHookVisibility = 1u << 4,  // onBecameVisible or onBecameInvisible: only these objects are tested against the view
};
using HookMask = uint32_t;

}  // namespace engine
