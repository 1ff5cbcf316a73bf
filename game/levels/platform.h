#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace engine {
class GameObject;
class TypeRegistry;
}  // namespace engine

namespace game {

// A platform piece of a course: its length along X in whole units, the flags the generators
// shape the course by, and an optional lift motion.
class Platform : public engine::Component {
 public:
  bool bitisMi = false;  // the finish platform
  int blokAdedi = 0;     // computed when created
  bool asagiMerdiven = false;
  bool yukariMerdiven = false;
  bool dikeyAsansor = false;
  int minDikeyMesafe = 15, makDikeyMesafe = 30;
  int dikeyMesafe = 0;
  int minDikeyHiz = 5, makDikeyHiz = 15;
  int dikeyHiz = 0;
  bool yatayAsansor = false;
  int yatayMesafe = 10;
  float yatayHiz = 5;
  glm::vec3 poz{0};  // local position at start, the centre of the motion
  int en = 5;        // length of one block
  int mesafe = 0;    // length along X: the spacing to the next platform

  // The length is known as soon as the piece exists, before anything else can read it.
  void awake() override;
  void start() override;
  void update() override;

  // The number of direct children that take a block's room: floor blocks, gaps and spikes.
  static int BlokSay(const engine::GameObject& platform);

  static void kaydet(engine::TypeRegistry& types);
};

}  // namespace game
