#include "game/services/analitik_baslatici.h"

#include <spdlog/spdlog.h>

#include "engine/core/reflection.h"
#include "game/common/game_services.h"

namespace game {

using Durum = platform::Analytics::DependencyStatus;

void AnalitikBaslatici::kaydet(engine::TypeRegistry& types) {
  types.add<AnalitikBaslatici>("AnalitikBaslatici").method<&AnalitikBaslatici::AnalitikBaslat>("AnalitikBaslat");
}

// A later copy has removed itself in awake and never gets here.
void AnalitikBaslatici::start() { AnalitikBaslat(); }

void AnalitikBaslatici::AnalitikBaslat() {
  if (!IsHaveInternectConnection()) return;  // not started in this run, nor tried again
  auto* analitik = analyticsOf(world());
  if (!analitik) return;
  // The service checks what it depends on every time: a device may lack it even where the
  // stand-in never does.
  dependencyStatus = analitik->checkDependencies();
  if (dependencyStatus != Durum::Available) {
    analitik->fixDependencies();
    dependencyStatus = analitik->checkDependencies();
  }
  if (dependencyStatus == Durum::Available) {
    traceLog(world(), "AnalitikBaslatici: the analytics service is ready");
  } else {
    spdlog::error("the analytics service cannot start: its dependencies are {}", platform::nameOf(dependencyStatus));
  }
}

bool AnalitikBaslatici::IsHaveInternectConnection() const {
  const auto* ag = networkOf(world());
  return ag && ag->reachable();
}

}  // namespace game
