/*
 * Answers whether two collision objects may form a pair: PairFilter takes them out of Bullet's
 * broadphase proxies and asks partsInteract, which weighs their bodies, parts and the layer
 * matrix.
 */
#include "engine/physics/pair_filter.h"

#include "engine/physics/body.h"

namespace engine::physics {

// Both rows are written because collide reads just the row of its first argument. Indices outside
// the matrix are ignored.
void LayerMatrix::set(int a, int b, bool collide) {
  if (a < 0 || b < 0 || a >= layerCount || b >= layerCount) return;
  if (collide) {
    rows_[a] |= layerBit(b);
    rows_[b] |= layerBit(a);
  } else {
    rows_[a] &= ~layerBit(b);
    rows_[b] &= ~layerBit(a);
  }
}

bool partsInteract(const btCollisionObject& a, const btCollisionObject& b, const LayerMatrix& layers) {
  const Body& bodyA = bodyOf(a);
  const Body& bodyB = bodyOf(b);
  if (&bodyA == &bodyB) return false;
  const bool triggerA = isTriggerPart(a);
  const bool triggerB = isTriggerPart(b);
  if (bodyA.part(triggerA).boxes.empty() || bodyB.part(triggerB).boxes.empty()) return false;
  if (!layers.collide(bodyA.layer, bodyB.layer)) return false;
  // One trigger part is enough to land here, so two kinematic bodies can form a trigger pair.
  if (triggerA || triggerB)
    return (bodyA.listensToTriggers || bodyB.listensToTriggers) &&
           (bodyA.motion != Motion::Static || bodyB.motion != Motion::Static);
  return bodyA.motion == Motion::Dynamic || bodyB.motion == Motion::Dynamic;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
  return partsInteract(*static_cast<const btCollisionObject*>(proxy0->m_clientObject),
                       *static_cast<const btCollisionObject*>(proxy1->m_clientObject), layers_);
}

}  // namespace engine::physics
