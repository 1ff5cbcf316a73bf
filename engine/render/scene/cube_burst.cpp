/*
 * Throws a fan of short-lived cubes from the object and hands them to the cameras as boxes. Play
 * fills the one list of cubes, replacing a burst still in flight; update moves and ages them and
 * drops the expired; describeInto only reads them. Disabling empties the list, so a burst does not
 * resume.
 */
#include "engine/render/scene/cube_burst.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"
#include "engine/render/scene/render_scene.h"

namespace engine::render {

void CubeBurst::onEnable() {
  scene_ = world().service<RenderScene>();
  if (scene_) scene_->bursts.push_back(this);
  // A negative count would turn into a huge size here; the loop in Play makes no cubes for it.
  cubes_.reserve(static_cast<size_t>(std::max(count, 0)));
  if (playOnAwake) Play();
}

void CubeBurst::onDisable() {
  if (scene_ && world().service<RenderScene>() == scene_) std::erase(scene_->bursts, this);
  scene_ = nullptr;
  cubes_.clear();
}

void CubeBurst::Play() {
  // Cosmetic: a fixed pattern per burst keeps the game's random draws untouched.
  Random random(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(this)) ^ world().time().frameCount);
  const glm::vec3 origin = gameObject().position();
  const glm::vec3 up = glm::normalize(gameObject().up());
  // The second vector must not be parallel to up, or the cross product vanishes and normalising it
  // gives NaN. An upright object, with up.y at 1, therefore crosses with x.
  const glm::vec3 side = std::abs(up.y) < 0.9f ? glm::normalize(glm::cross(up, glm::vec3(0, 1, 0)))
                                               : glm::normalize(glm::cross(up, glm::vec3(1, 0, 0)));
  const glm::vec3 other = glm::cross(up, side);
  cubes_.clear();
  for (int i = 0; i < count; ++i) {
    const float tilt = glm::radians(random.U(0, spread));
    const float turn = glm::radians(random.U(0, 360));
    const glm::vec3 dir = up * std::cos(tilt) + (side * std::cos(turn) + other * std::sin(turn)) * std::sin(tilt);
    Cube c;
    c.position = origin;
    c.velocity = dir * speed * random.U(0.5f, 1.0f);
    c.axis = glm::normalize(glm::vec3(random.U(-1, 1), random.U(-1, 1), random.U(-1, 1)) + glm::vec3(0.01f));
    c.angle = 0;
    c.angularSpeed = glm::radians(random.U(-spin, spin));
    c.age = random.U(0, 0.25f) * lifetime;  // not all at once
    c.color = colors.empty() ? glm::vec4(1) : colors[static_cast<size_t>(random.R(0, static_cast<int>(colors.size())))];
    cubes_.push_back(c);
  }
}

void CubeBurst::update() {
  const float dt = time().deltaTime;
  for (Cube& c : cubes_) {
    c.velocity.y -= gravity * dt;
    c.position += c.velocity * dt;
    c.angle += c.angularSpeed * dt;
    c.age += dt;
  }
  std::erase_if(cubes_, [this](const Cube& c) { return c.age >= lifetime; });
}

void CubeBurst::describeInto(CameraDesc& desc) const {
  for (const Cube& c : cubes_) {
    const float left = 1.0f - c.age / lifetime;
    // Full size for the first third of its life, then down to nothing: halfway, left is 0.5 and
    // the cube has 0.75 of its size.
    const float s = size * std::clamp(left * 1.5f, 0.0f, 1.0f);
    glm::mat4 m = glm::translate(glm::mat4(1), c.position);
    m = glm::rotate(m, c.angle, c.axis);
    m = glm::scale(m, glm::vec3(s));
    // The last two zeros mean that cubes neither receive nor cast shadows.
    desc.boxes.push_back({m, c.color, Material{0.1f, 0.3f, 0.0f, 0.0f}});
  }
}

}  // namespace engine::render
