#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_device.h"
#include "engine/audio/clip_library.h"
#include "engine/core/world.h"
#include "engine/scene/resources.h"
#include "game/services/ses_yonetimi.h"

namespace game::test {

// The shipped clips, synthesized once for the whole test program.
inline const engine::ClipLibrary& shippedClips() {
  static const engine::ClipLibrary clips =
      engine::ClipLibrary::load(std::filesystem::path(KORVALEN_SOURCE_DIR) / "content" / "sounds");
  return clips;
}

inline nlohmann::json shippedTemplate(const std::string& name) {
  std::ifstream in(std::filesystem::path(KORVALEN_SOURCE_DIR) / "content" / "prefabs" / (name + ".json"));
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str(), nullptr, true, true);
}

// Sound for a world built by a test: a silent device that keeps time by the frames it is told of,
// and the shipped clips. It must outlive the world's objects.
class SesKurulumu {
 public:
  SesKurulumu() : device_(headless()), clips_(shippedClips()) {}

  void provide(engine::World& world) {
    world.provide<engine::AudioDevice>(&device_);
    world.provide<engine::ClipLibrary>(&clips_);
  }
  // The shipped sound manager, made from its template in `world`: the run's manager once made
  // (a copy made when there is one already goes at once).
  SesYonetimi& yonetici(engine::World& world, engine::Resources& resources) {
    const engine::Template* t = resources.findTemplate("servisler/SesYonetimi");
    if (!t) t = &resources.addTemplate("servisler/SesYonetimi", shippedTemplate("servisler/SesYonetimi"));
    resources.instantiate(world, *t);
    return *SesYonetimi::bul(world);
  }
  void advance(double seconds) { device_.update(seconds); }
  engine::AudioDevice& device() { return device_; }

 private:
  static engine::AudioSettings headless() {
    engine::AudioSettings s;
    s.headless = true;
    return s;
  }

  engine::AudioDevice device_;
  engine::ClipLibrary clips_;
};

}  // namespace game::test
