#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/component.h"

namespace engine {
class TypeRegistry;
class World;
}  // namespace engine

namespace game {

// One floor block of a platform piece. Its visible parts are its children.
class ZeminBlok : public engine::Component {
 public:
  int id = 0;              // index in course order, set by the floor set-up
  bool bosluk = false;     // a gap: not drawn, never breaks
  bool kirilamaz = false;  // never breaks
  bool zatenkirilmis = false;

  static void kaydet(engine::TypeRegistry& types);
};

// A pair of floor colours; consecutive blocks alternate between them.
struct ZeminRenkleri {
  glm::vec4 r1{1};
  glm::vec4 r2{1};
};

// Numbers the world's floor blocks in course order and paints them in alternating stripes of
// `renkler` (colours left as they are when null). A gap is hidden but still takes its number, so
// the stripes run on across it. Play and the editor both colour a course through this.
std::vector<ZeminBlok*> ZeminleriSiralaVeBoya(engine::World& world, const ZeminRenkleri* renkler);

}  // namespace game
