/*
 * Turns JSON animation data into clips and blends a track's keys into the value at a given time.
 * parseClip reads the top level and hands each track to parseTrack and each event to parseEvent;
 * parseTrack finds the property's row in a fixed table and lets valueOf check each key against it.
 * The first fault throws AnimationError with the clip's name in the message, so no half-read clip
 * is returned. Parsed tracks have at least one key and never fall back in time, which
 * Track::sample relies on without checking.
 */
#include "engine/anim/clip.h"

#include <algorithm>

#include <fmt/format.h>
#include <glm/common.hpp>

#include "engine/anim/data_checks.h"

namespace engine::anim {

// Needs at least one key, as front() and back() are read unchecked. The two early returns also
// cover a track of one key, so the search runs only strictly between the first and last time.
// upper_bound passes all keys that share a time: with times 0, 1, 1, 2 a sample at 1 takes the
// later key, and the value jumps there.
glm::vec4 Track::sample(float t) const {
  if (t <= times.front()) return values.front();
  if (t >= times.back()) return values.back();
  // times[lo] <= t < times[hi], so the segment has a width.
  const size_t hi = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
  const size_t lo = hi - 1;
  float u = (t - times[lo]) / (times[hi] - times[lo]);
  // At u = 0.25 this gives 0.0625 * 2.5 = 0.156; 0 and 1 map to themselves, so the curve still
  // meets both keys.
  if (curve == Curve::Smooth) u = u * u * (3 - 2 * u);
  return glm::mix(values[lo], values[hi], u);
}

namespace {

struct PropertyInfo {
  std::string_view name;
  Property property;
  // Inclusive bounds on how many numbers follow the time in a key.
  int minValues, maxValues;
};

constexpr PropertyInfo kProperties[] = {
    {"position", Property::Position, 3, 3}, {"rotation", Property::Rotation, 3, 3}, {"scale", Property::Scale, 1, 3},
    {"color", Property::Color, 3, 4},       {"opacity", Property::Opacity, 1, 1},
};

const PropertyInfo& propertyNamed(const std::string& name, const std::string& where) {
  for (const auto& p : kProperties) {
    if (p.name == name) return p;
  }
  throw AnimationError(
      fmt::format("{}: unknown property '{}' (position, rotation, scale, color or opacity)", where, name));
}

// Expects a key that parseTrack has found to be a non-empty list of numbers. The first is the
// time, so n counts the rest.
glm::vec4 valueOf(const nlohmann::json& key, const PropertyInfo& p, const std::string& where) {
  const int n = static_cast<int>(key.size()) - 1;
  if (n < p.minValues || n > p.maxValues) {
    const std::string count =
        p.minValues == p.maxValues ? std::to_string(p.minValues) : fmt::format("{} or {}", p.minValues, p.maxValues);
    throw AnimationError(fmt::format("{}: a {} key is [time, {} values], got {}", where, p.name, count, key.dump()));
  }
  // The fourth part starts at 1 so that a colour of three values is opaque: the key [0.5, 1, 0, 0]
  // becomes (1, 0, 0, 1).
  float v[4] = {0, 0, 0, 1};
  for (int i = 0; i < n; ++i) v[i] = key[static_cast<size_t>(i + 1)].get<float>();
  if (p.property == Property::Scale && n == 1) return {v[0], v[0], v[0], 1};  // uniform scale
  return {v[0], v[1], v[2], v[3]};
}

Track parseTrack(const nlohmann::json& data, const std::string& where) {
  if (!data.is_object()) throw AnimationError(where + ": a track is written as {...}");
  onlyKnownKeys(data, {"path", "property", "curve", "keys"}, where);
  Track track;
  track.path = textAt(data, "path", "", where);
  const std::string here = track.path.empty() ? where : fmt::format("{}, '{}'", where, track.path);
  if (!data.contains("property")) throw AnimationError(here + ": a track needs a \"property\"");
  const PropertyInfo& p = propertyNamed(textAt(data, "property", "", here), here);
  track.property = p.property;
  const std::string curve = textAt(data, "curve", "linear", here);
  if (curve == "smooth") {
    track.curve = Curve::Smooth;
  } else if (curve != "linear") {
    throw AnimationError(fmt::format("{}: unknown curve '{}' (linear or smooth)", here, curve));
  }
  const auto keys = data.find("keys");
  if (keys == data.end() || !keys->is_array() || keys->empty()) {
    throw AnimationError(here + ": a track needs a list of \"keys\"");
  }
  for (const auto& key : *keys) {
    const bool numbers = key.is_array() && !key.empty() &&
                         std::all_of(key.begin(), key.end(), [](const auto& v) { return v.is_number(); });
    if (!numbers) throw AnimationError(fmt::format("{}: a key is a list of numbers, got {}", here, key.dump()));
    const float t = key[0].get<float>();
    // Equal times pass, which lets two keys form a step; only going back in time is refused.
    if (t < 0 || (!track.times.empty() && t < track.times.back())) {
      throw AnimationError(fmt::format("{}: key times must start at 0 or later and rise, got {}", here, t));
    }
    track.times.push_back(t);
    track.values.push_back(valueOf(key, p, here));
  }
  return track;
}

AnimationEvent parseEvent(const nlohmann::json& data, const std::string& where) {
  // [time, "Method"] or [time, "Method", value or text]
  const bool ok = data.is_array() && (data.size() == 2 || data.size() == 3) && data[0].is_number() &&
                  data[1].is_string() && (data.size() == 2 || data[2].is_number() || data[2].is_string());
  if (!ok) throw AnimationError(fmt::format("{}: an event is [time, \"Method\", value], got {}", where, data.dump()));
  AnimationEvent e;
  e.time = data[0].get<float>();
  e.method = data[1].get<std::string>();
  // At most one of value and text is set, by the type of the third entry; the other keeps its
  // default.
  if (data.size() == 3) {
    if (data[2].is_number()) {
      e.value = data[2].get<float>();
    } else {
      e.text = data[2].get<std::string>();
    }
  }
  if (e.time < 0) throw AnimationError(fmt::format("{}: event '{}' at a negative time", where, e.method));
  return e;
}

}  // namespace

Clip parseClip(const nlohmann::json& data, std::string name) {
  // Built before name is moved into the clip below.
  const std::string where = "clip '" + name + "'";
  if (!data.is_object()) throw AnimationError(where + ": a clip is written as {...}");
  onlyKnownKeys(data, {"length", "loop", "speed", "tracks", "events"}, where);
  Clip clip;
  clip.name = std::move(name);
  clip.loop = boolAt(data, "loop", false, where);
  clip.speed = numberAt(data, "speed", 1, where);
  if (clip.speed < 0) throw AnimationError(where + ": 'speed' must not be negative");

  if (auto tracks = data.find("tracks"); tracks != data.end()) {
    if (!tracks->is_array()) throw AnimationError(where + ": 'tracks' must be a list");
    for (const auto& t : *tracks) clip.tracks.push_back(parseTrack(t, where));
  }
  if (auto events = data.find("events"); events != data.end()) {
    if (!events->is_array()) throw AnimationError(where + ": 'events' must be a list");
    for (const auto& e : *events) clip.events.push_back(parseEvent(e, where));
    // Stable, so events at the same time keep the order they were written in.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  }

  // With keys up to 1.5 s and an event at 2 s, last is 2: the length defaults to 2, and a written
  // length of 1.8 is refused. times.back() is valid because parseTrack refuses a track without
  // keys.
  float last = 0;
  for (const auto& t : clip.tracks) last = std::max(last, t.times.back());
  for (const auto& e : clip.events) last = std::max(last, e.time);
  clip.length = numberAt(data, "length", last, where);
  if (clip.length < last) {
    throw AnimationError(
        fmt::format("{}: keys or events at {} s lie past its length of {} s", where, last, clip.length));
  }
  // A looping pass must take some time, or one frame would hold endless passes.
  if (clip.loop && clip.length < 1e-3f) throw AnimationError(where + ": a looping clip needs a length");
  return clip;
}

}  // namespace engine::anim
