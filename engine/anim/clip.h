#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

namespace engine::anim {

// Raised for animation data that cannot be used; the message names the clip or controller.
struct AnimationError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum class Property : uint8_t { Position, Rotation, Scale, Color, Opacity };

// Linear blends straight between keys; Smooth eases out of and into every key (cubic, no overshoot).
enum class Curve : uint8_t { Linear, Smooth };

// The keys of one property of one object, relative to the animated object by slash path ("" is
// the object itself). Values are local: position, scale, rotation as Euler degrees (blended per
// axis, so a key of 360 turns a full circle), RGBA colour, opacity in x.
struct Track {
  std::string path;
  Property property = Property::Position;
  Curve curve = Curve::Linear;
  std::vector<float> times;       // ascending
  std::vector<glm::vec4> values;  // one per time

  // The value at `t` seconds; before the first key the first value, after the last the last.
  glm::vec4 sample(float t) const;
};

// A call by method name at a time of the clip. The optional value and text are read by the
// called method through Animator::currentEvent().
struct AnimationEvent {
  float time = 0;
  std::string method;
  float value = 0;
  std::string text;
};

struct Clip {
  std::string name;
  float length = 0;  // seconds
  bool loop = false;
  float speed = 1;
  std::vector<Track> tracks;
  std::vector<AnimationEvent> events;  // in time order
};

// Reads a clip from data (format in engine/anim/README.md); throws AnimationError naming it.
Clip parseClip(const nlohmann::json& data, std::string name);

}  // namespace engine::anim
