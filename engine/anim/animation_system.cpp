#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/animator.h"

namespace engine::anim {

AnimationSystem::AnimationSystem(World& world) : world_(world) {
  world.addSystem(*this);
  world.provide<AnimationSystem>(this);
  // Animators enabled before the system existed play from now on too.
  for (Animator* a : world.findObjectsOfType<Animator>()) {
    if (a->isActiveAndEnabled() && !a->system_) add(*a);
  }
}

AnimationSystem::~AnimationSystem() {
  for (Animator* a : animators_) {
    if (a) a->system_ = nullptr;
  }
  world_.removeSystem(*this);
  if (world_.service<AnimationSystem>() == this) world_.provide<AnimationSystem>(nullptr);
}

void AnimationSystem::afterUpdates() {
  const Time& time = world_.time();
  const float game = time.deltaTime;
  // Real time gets the same cap as game time, so a long stall is not played as one huge step.
  const float real = std::min(time.unscaledDeltaTime, time.maximumDeltaTime);
  running_ = true;
  // Animators enabled by an event during the pass start with the next frame.
  const size_t n = animators_.size();
  for (size_t i = 0; i < n; ++i) {
    if (Animator* a = animators_[i]) a->step(a->unscaledTime() ? real : game);
  }
  running_ = false;
  if (holes_) compact();
}

size_t AnimationSystem::playing() const {
  return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::add(Animator& animator) {
  animator.system_ = this;
  animator.systemSlot_ = animators_.size();
  animators_.push_back(&animator);
}

void AnimationSystem::remove(Animator& animator) {
  animators_[animator.systemSlot_] = nullptr;
  animator.system_ = nullptr;
  holes_ = true;
  if (!running_) compact();
}

void AnimationSystem::compact() {
  std::erase(animators_, nullptr);
  for (size_t i = 0; i < animators_.size(); ++i) animators_[i]->systemSlot_ = i;
  holes_ = false;
}

}  // namespace engine::anim
