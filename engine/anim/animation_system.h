#pragma once

#include <vector>

#include "engine/core/world.h"

namespace engine::anim {

class Animator;

// Advances every enabled animator once a frame, after the frame's updates and before the late
// updates, so that triggers set in any update play in the same frame and late updates (camera
// following) see the animated pose. Registers itself with the world as a system and as a service;
// make it after the world and let it go before the world.
class AnimationSystem : public System {
 public:
  explicit AnimationSystem(World& world);
  ~AnimationSystem() override;
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

  void afterUpdates() override;
  size_t playing() const;  // animators advanced each frame

 private:
  friend class Animator;
  void add(Animator& animator);
  void remove(Animator& animator);
  void compact();

  World& world_;
  std::vector<Animator*> animators_;  // a removed one leaves a hole until the pass is over
  bool holes_ = false;
  bool running_ = false;
};

}  // namespace engine::anim
