#pragma once

#include "engine/core/component.h"

namespace engine {
class TypeRegistry;
}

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

}  // namespace game
