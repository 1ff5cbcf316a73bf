#pragma once

#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/field_io.h"

namespace engine::ui {

// Interface data names its choices ("Radial360", "MiddleCenter"); their position in `names` is the
// value, which data may also give as a whole number.
template <class E, size_t N>
void readNamedEnum(const nlohmann::json& v, E& out, const std::string_view (&names)[N]) {
  if (v.is_number_integer()) {
    const int i = v.get<int>();
    if (i < 0 || static_cast<size_t>(i) >= N) throw FieldError("no choice number " + std::to_string(i));
    out = static_cast<E>(i);
    return;
  }
  if (!v.is_string()) throw FieldError("expected the name of a choice, got " + v.dump());
  const std::string name = v.get<std::string>();
  for (size_t i = 0; i < N; ++i) {
    if (names[i] == name) {
      out = static_cast<E>(i);
      return;
    }
  }
  std::string known;
  for (size_t i = 0; i < N; ++i) known += (i ? ", " : "") + std::string(names[i]);
  throw FieldError("unknown choice '" + name + "'; expected one of " + known);
}

}  // namespace engine::ui
