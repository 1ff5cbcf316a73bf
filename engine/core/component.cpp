/*
 * Connects a component to its world: switching it on or off runs its hooks, and calls or routines
 * asked for by name are looked up in the class's description before the world takes them over.
 */
#include "engine/core/component.h"

#include <spdlog/spdlog.h>

#include "engine/core/reflection.h"
#include "engine/core/world.h"

namespace engine {

HookMask Component::hooks() const { return type_ ? type_->hooks : ~HookMask{0}; }

World& Component::world() const { return object_->world(); }
const Time& Component::time() const { return object_->world().time(); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (object_) ++object_->world().activityChanges_;
  // Unless the object is initialised and active, only the flag changes and no hook runs here.
  if (!object_ || !object_->initialised_ || !object_->activeInHierarchy() || removing_) return;
  if (enabled) {
    // A component disabled until now may have missed awake, which runs once and before activation.
    if (!awoken_) {
      awoken_ = true;
      awake();
    }
    world().componentActivated(*this);
  } else if (activeAndEnabled_) {
    // Cleared before the hook, so onDisable already sees isActiveAndEnabled() as false.
    activeAndEnabled_ = false;
    world().refreshHooks(*this);
    onDisable();
  }
}

namespace {

const MethodInfo* lookUp(const Component& c, std::string_view method) {
  // Goes from the class towards its bases, so a derived method hides a base one of the same name.
  for (const TypeInfo* t = c.typeInfo(); t; t = t->base) {
    if (const MethodInfo* m = t->findMethod(method)) return m;
  }
  spdlog::error("{} has no method '{}' to call by name", c.typeInfo() ? c.typeInfo()->name : "component", method);
  return nullptr;
}

}  // namespace

void Component::invoke(std::string_view method, float delay) {
  if (const MethodInfo* m = lookUp(*this, method)) world().scheduleCall(*this, *m, delay, -1);
}

void Component::invokeRepeating(std::string_view method, float delay, float interval) {
  // A negative interval becomes 0, which keeps it apart from the -1 that invoke passes for a
  // single call.
  if (const MethodInfo* m = lookUp(*this, method)) world().scheduleCall(*this, *m, delay, std::max(interval, 0.0f));
}

void Component::cancelInvoke(std::string_view method) { world().cancelCalls(*this, method); }
void Component::cancelInvoke() { world().cancelCalls(*this, {}); }
bool Component::isInvoking(std::string_view method) const { return world().hasCall(*this, method); }

void Component::startRoutine(Routine routine) { world().startRoutine(*this, std::move(routine)); }

void Component::startRoutine(std::string_view method) {
  const MethodInfo* m = lookUp(*this, method);
  if (!m) return;
  if (!m->routine) {
    spdlog::error("{}.{} is not a routine", typeInfo()->name, method);
    return;
  }
  startRoutine(m->routine(*this));
}

void Component::stopAllRoutines() { world().stopRoutines(*this); }

}  // namespace engine
