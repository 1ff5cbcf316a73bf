#pragma once

#include <type_traits>

#include "engine/core/reflection.h"

namespace korvalen::test {

// A registry filled once by `fill` and kept for the whole program. Every lambda is a type of its
// own, so each place that calls this keeps its own registry; two plain functions of one signature
// would share one, hence lambdas only.
template <typename Fill>
const engine::TypeRegistry& typesOnce(Fill fill) {
  static_assert(std::is_class_v<Fill>, "pass a lambda");
  static const engine::TypeRegistry types = [&] {
    engine::TypeRegistry t;
    fill(t);
    return t;
  }();
  return types;
}

// For worlds whose components are all made in code and never named.
inline const engine::TypeRegistry& noTypes() {
  static const engine::TypeRegistry none;
  return none;
}

}  // namespace korvalen::test
