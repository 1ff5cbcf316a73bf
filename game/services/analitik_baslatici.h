#pragma once

#include "game/common/singleton.h"
#include "platform/analytics.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// Starts the analytics service when the game launches, if the device can reach the internet. One
// instance lives for the whole run.
class AnalitikBaslatici : public Singleton<AnalitikBaslatici> {
 public:
  // The last status the service reported for what it depends on.
  platform::Analytics::DependencyStatus dependencyStatus = platform::Analytics::DependencyStatus::Available;

  void start() override;

  void AnalitikBaslat();
  // The device reports some kind of internet reachability.
  bool IsHaveInternectConnection() const;

  static void kaydet(engine::TypeRegistry& types);
};

}  // namespace game
