#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::anim {

// Small readers for animation data that throw AnimationError with `where` in front of the fault.

// Refuses entries other than `known` (and "comment"), so that a misspelt key is not ignored.
void onlyKnownKeys(const nlohmann::json& data, std::initializer_list<std::string_view> known, const std::string& where);

float numberAt(const nlohmann::json& data, std::string_view key, float fallback, const std::string& where);
bool boolAt(const nlohmann::json& data, std::string_view key, bool fallback, const std::string& where);
std::string textAt(const nlohmann::json& data, std::string_view key, const std::string& fallback,
                   const std::string& where);
// A text or a list of texts; nothing when the key is absent.
std::vector<std::string> textsAt(const nlohmann::json& data, std::string_view key, const std::string& where);

}  // namespace engine::anim
