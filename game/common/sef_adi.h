#pragma once

#include <string_view>

namespace game {

// The chef's object name. Hazards know him by it, not by a tag.
inline constexpr std::string_view kSefAdi = "Şef";

}  // namespace game
