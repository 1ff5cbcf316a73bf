#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/audio_clip.h"

namespace engine {
class FieldContext;
class Random;
class World;
}  // namespace engine

namespace game {

// A clip that scene data names: the name, and the clip of the world's clip library, found when the
// data is read so that playing it looks nothing up. In a world without clips (no sound) only the
// name is kept and the clip is empty.
struct Klip {
  std::string ad;
  engine::ClipHandle klip;

  Klip() = default;
  explicit Klip(std::string ad_) : ad(std::move(ad_)) {}
  explicit operator bool() const { return static_cast<bool>(klip); }
};

// Finds the clip of a name set in code rather than read from data; an unknown name stays empty.
void coz(const engine::World& world, Klip& klip);

// A name the clip library does not know is an error of the data, where the world has clips.
void readField(const nlohmann::json& v, Klip& out, engine::FieldContext& ctx);
// In a list, the name of a sound with several takes stands for all of its takes.
void readField(const nlohmann::json& v, std::vector<Klip>& out, engine::FieldContext& ctx);

// An index from 0 to adet - 1 other than `son`, so that a sound never repeats its last clip. With
// one clip there is nothing to alternate: it is 0 every time rather than a draw that never ends;
// with none it is -1.
int farkliSec(engine::Random& random, int adet, int son);

}  // namespace game
