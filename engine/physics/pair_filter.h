#pragma once

#include "engine/physics/physics_types.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <array>

class btCollisionObject;

namespace engine::physics {

// Which layers touch which; symmetric, everything touches everything at first.
class LayerMatrix {
 public:
  LayerMatrix() { rows_.fill(allLayers); }

  void set(int a, int b, bool collide);
  bool collide(int a, int b) const { return (rows_[a] & layerBit(b)) != 0; }
  LayerMask mask(int layer) const { return rows_[layer]; }

 private:
  std::array<LayerMask, layerCount> rows_;
};

// Whether two collision objects of our bodies may touch at all:
// - never parts of the same body, nor a part without boxes;
// - only layers the matrix lets touch;
// - a trigger pair needs a side that listens to triggers, and reports anything that moves or
//   is moved: kinematic bodies reach triggers;
// - solid boxes touch when at least one side is dynamic.
bool partsInteract(const btCollisionObject& a, const btCollisionObject& b, const LayerMatrix& layers);

// Replaces Bullet's group and mask test, which keeps kinematic and static bodies apart.
class PairFilter final : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const LayerMatrix& layers) : layers_(layers) {}
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

 private:
  const LayerMatrix& layers_;
};

}  // namespace engine::physics
