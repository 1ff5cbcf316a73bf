#pragma once

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace engine::physics {

// Bullet's pair cache, which drops a proxy's pairs by scanning every pair: taking a level's bodies
// out one by one costs bodies times pairs. Between begin and endSweep the per-proxy scans are
// skipped; the caller has dropped the leaving proxies' pairs in one pass before.
class PairCache final : public btHashedOverlappingPairCache {
 public:
  void beginSweep() { sweeping_ = true; }
  void endSweep() { sweeping_ = false; }

  void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
    if (!sweeping_) btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, dispatcher);
  }
  void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
    if (!sweeping_) btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
  }

 private:
  bool sweeping_ = false;
};

}  // namespace engine::physics
