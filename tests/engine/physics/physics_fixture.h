/*
 * Shared base for physics tests: it owns one world, fills it with single-box bodies and advances
 * it in fixed steps. A test places bodies first, then either collects events through step and
 * steps or discards them with run. The free functions below then sift the collected events without
 * regard to which side a body is on.
 */
#pragma once

#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace engine::physics::testing {

inline constexpr float stepLength = 0.02f;

// A world with helpers to place single-box bodies and to step while keeping the events.
class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsWorld world;

  // The box's user data is derived from the body's, so a test can tell the two apart: body 2 gets
  // box 21, and the default 0 gets box 1.
  BodyId body(glm::vec3 position, Motion motion, glm::vec3 halfExtents = glm::vec3(0.25f), bool trigger = false,
              std::uint64_t userData = 0) {
    BodyDesc desc;
    desc.pose.position = position;
    desc.motion = motion;
    desc.userData = userData;
    const BodyId id = world.createBody(desc);
    BoxDesc box;
    box.halfExtents = halfExtents;
    box.trigger = trigger;
    box.userData = userData * 10 + 1;
    world.addBox(id, box);
    return id;
  }

  // A static slab whose top face is at y = 0.
  BodyId floor(std::uint64_t userData = 100) {
    return body({0.0f, -0.5f, 0.0f}, Motion::Static, {50.0f, 0.5f, 50.0f}, false, userData);
  }

  // Returns its own copy of the events, so they can be kept while the world steps on.
  std::vector<ContactEvent> step() {
    world.step(stepLength);
    return {world.events().begin(), world.events().end()};
  }

  // Events of each of the next n steps.
  std::vector<std::vector<ContactEvent>> steps(int n) {
    std::vector<std::vector<ContactEvent>> all;
    for (int i = 0; i < n; ++i) all.push_back(step());
    return all;
  }

  void run(int n) {
    for (int i = 0; i < n; ++i) world.step(stepLength);
  }
};

inline bool names(const ContactEvent& e, BodyId body) { return e.a.body == body || e.b.body == body; }

inline bool between(const ContactEvent& e, BodyId x, BodyId y) {
  return (e.a.body == x && e.b.body == y) || (e.a.body == y && e.b.body == x);
}

// Adds one for each event whose kind matches, across all the steps given.
inline int count(const std::vector<std::vector<ContactEvent>>& all, ContactKind kind) {
  int n = 0;
  for (const auto& stepEvents : all)
    for (const ContactEvent& e : stepEvents) n += e.kind == kind;
  return n;
}

inline glm::vec3 upAxis(const Pose& pose) { return pose.rotation * glm::vec3(0.0f, 1.0f, 0.0f); }

}  // namespace engine::physics::testing
