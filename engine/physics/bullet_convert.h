#pragma once

#include "engine/physics/physics_types.h"

#include <LinearMath/btTransform.h>

namespace engine::physics {

inline btVector3 toBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// A zero quaternion (what `glm::quat{}` gives) counts as no rotation; others are normalised.
inline btQuaternion toBt(glm::quat q) {
  const float length2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  if (!(length2 > 1e-12f)) return btQuaternion::getIdentity();
  return btQuaternion(q.x, q.y, q.z, q.w).normalized();
}
inline glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform toBt(const Pose& p) { return btTransform(toBt(p.rotation), toBt(p.position)); }
inline Pose toPose(const btTransform& t) { return {toGlm(t.getOrigin()), toGlm(t.getRotation())}; }

// `t` moved by `offset` along its own axes: t * (identity, offset) without multiplying the basis
// by the identity.
inline btTransform movedBy(const btTransform& t, const btVector3& offset) {
  return btTransform(t.getBasis(), t(offset));
}

}  // namespace engine::physics
