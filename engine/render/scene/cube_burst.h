#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/render/frame.h"

namespace engine::render {

class RenderScene;

// A burst of small cubes flying out from the object, falling and shrinking away: confetti,
// debris, a coin shower. Purely visual; the cubes touch nothing.
class CubeBurst : public Component {
 public:
  int count = 40;
  float size = 0.15f;
  float speed = 6;
  float spread = 60;  // degrees around the object's up axis
  float gravity = 12;
  float lifetime = 1.2f;
  float spin = 540;  // degrees a second, at most
  std::vector<glm::vec4> colors{{1, 0.85f, 0.2f, 1}};
  bool playOnAwake = true;

  void onEnable() override;
  void onDisable() override;
  void update() override;

  void Play();
  bool playing() const { return !cubes_.empty(); }
  void describeInto(CameraDesc& desc) const;

 private:
  struct Cube {
    glm::vec3 position;
    glm::vec3 velocity;
    glm::vec3 axis;
    float angle;
    float angularSpeed;
    float age;
    glm::vec4 color;
  };
  RenderScene* scene_ = nullptr;
  std::vector<Cube> cubes_;
};

}  // namespace engine::render
