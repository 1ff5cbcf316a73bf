#include "engine/render/clouds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::render {

namespace {

// A private generator: cloud shapes must not draw from the game's seeded random source.
class Hash {
 public:
  explicit Hash(std::uint32_t seed) : state_(seed * 747796405u + 2891336453u) {}
  float next() {  // [0, 1)
    state_ = state_ * 747796405u + 2891336453u;
    std::uint32_t word = ((state_ >> ((state_ >> 28u) + 4u)) ^ state_) * 277803737u;
    word = (word >> 22u) ^ word;
    return static_cast<float>(word >> 8) / 16777216.0f;
  }
  float range(float a, float b) { return a + (b - a) * next(); }

 private:
  std::uint32_t state_;
};

}  // namespace

void buildClouds(const CloudLayer& layer, std::vector<BoxInstance>& out) {
  out.clear();
  if (layer.count <= 0) return;
  Hash hash(layer.seed);
  const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), glm::radians(layer.rotation), glm::vec3(0.0f, 1.0f, 0.0f));
  Material material;
  material.emissive = 0.55f;
  material.gloss = 0.0f;
  material.receiveShadow = 0.0f;
  material.castShadow = 0.0f;

  for (int i = 0; i < layer.count; ++i) {
    // Spread evenly around the ring, with some jitter so it never looks like a fence.
    const float azimuth =
        glm::two_pi<float>() * (static_cast<float>(i) + hash.range(0.1f, 0.9f)) / static_cast<float>(layer.count);
    const float elevation = glm::radians(hash.range(layer.minElevation, layer.maxElevation));
    const float distance = layer.distance * hash.range(0.85f, 1.1f);
    const glm::vec3 centre(std::sin(azimuth) * std::cos(elevation) * distance, std::sin(elevation) * distance,
                           std::cos(azimuth) * std::cos(elevation) * distance);
    // A cloud faces the centre so that its long side is seen.
    const glm::mat4 place = turn * glm::translate(glm::mat4(1.0f), centre) *
                            glm::rotate(glm::mat4(1.0f), azimuth, glm::vec3(0.0f, 1.0f, 0.0f));
    const float size = layer.size * hash.range(0.6f, 1.3f);
    const float height = size * hash.range(0.22f, 0.3f);
    const float depth = size * 0.45f;

    auto add = [&](glm::vec3 offset, glm::vec3 scale, float brightness) {
      BoxInstance box;
      box.world = place * glm::translate(glm::mat4(1.0f), offset) * glm::scale(glm::mat4(1.0f), scale);
      box.color = glm::vec4(glm::vec3(layer.color) * brightness, layer.color.a);
      box.material = material;
      out.push_back(box);
    };
    // A flat base and a few puffs stacked on it.
    add({0.0f, 0.0f, 0.0f}, {size, height, depth}, 1.0f);
    const int puffs = 2 + static_cast<int>(hash.next() * 3.0f);
    for (int p = 0; p < puffs; ++p) {
      const float w = size * hash.range(0.25f, 0.45f);
      const float x = hash.range(-0.5f, 0.5f) * (size - w);
      const float h = height * hash.range(0.8f, 1.5f);
      add({x, height * 0.5f + h * 0.5f - height * 0.1f, hash.range(-0.1f, 0.1f) * depth},
          {w, h, depth * hash.range(0.7f, 0.95f)}, 1.0f);
    }
  }
  // Clouds draw at the far plane without depth, so farthest first. Seen from the ring's centre
  // this order holds whatever the rotation.
  std::sort(out.begin(), out.end(), [](const BoxInstance& a, const BoxInstance& b) {
    const glm::vec3 pa(a.world[3]), pb(b.world[3]);
    return glm::dot(pa, pa) > glm::dot(pb, pb);
  });
}

}  // namespace engine::render
