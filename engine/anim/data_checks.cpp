/*
 * Typed readers for entries of a JSON object, shared by the clip and controller parsers. An absent
 * key gives the fallback, or an empty list from textsAt, while a present value of the wrong type
 * throws AnimationError. Since null counts as present, it is refused rather than replaced by the
 * fallback.
 */
#include "engine/anim/data_checks.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/anim/clip.h"

namespace engine::anim {

// Callers check first that data is an object, so that items() yields entry names.
void onlyKnownKeys(const nlohmann::json& data, std::initializer_list<std::string_view> known,
                   const std::string& where) {
  for (const auto& [key, value] : data.items()) {
    if (key == "comment") continue;
    if (std::find(known.begin(), known.end(), key) == known.end()) {
      throw AnimationError(fmt::format("{}: unknown entry '{}'", where, key));
    }
  }
}

float numberAt(const nlohmann::json& data, std::string_view key, float fallback, const std::string& where) {
  const auto it = data.find(key);
  if (it == data.end()) return fallback;
  if (!it->is_number()) throw AnimationError(fmt::format("{}: '{}' must be a number", where, key));
  return it->get<float>();
}

bool boolAt(const nlohmann::json& data, std::string_view key, bool fallback, const std::string& where) {
  const auto it = data.find(key);
  if (it == data.end()) return fallback;
  if (!it->is_boolean()) throw AnimationError(fmt::format("{}: '{}' must be true or false", where, key));
  return it->get<bool>();
}

std::string textAt(const nlohmann::json& data, std::string_view key, const std::string& fallback,
                   const std::string& where) {
  const auto it = data.find(key);
  if (it == data.end()) return fallback;
  if (!it->is_string()) throw AnimationError(fmt::format("{}: '{}' must be a text", where, key));
  return it->get<std::string>();
}

// An empty list gives the same result as an absent key, so callers cannot tell the two apart.
std::vector<std::string> textsAt(const nlohmann::json& data, std::string_view key, const std::string& where) {
  const auto it = data.find(key);
  if (it == data.end()) return {};
  if (it->is_string()) return {it->get<std::string>()};
  std::vector<std::string> out;
  if (it->is_array()) {
    for (const auto& v : *it) {
      // Stopping early leaves out shorter than the list, which the size check below turns into the
      // error: "a", 1, "b" gives 1 against 3.
      if (!v.is_string()) break;
      out.push_back(v.get<std::string>());
    }
    if (out.size() == it->size()) return out;
  }
  throw AnimationError(fmt::format("{}: '{}' must be a text or a list of texts", where, key));
}

}  // namespace engine::anim
