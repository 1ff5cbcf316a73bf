#pragma once

#include "engine/core/component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// A shop page: its place among the pager's pages, from 0.
class Sayfa : public engine::Component {
 public:
  int sayfaNo = 0;

  static void kaydet(engine::TypeRegistry& types);
};

}  // namespace game
