#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Lets unordered containers keyed by std::string be searched with a string_view, without a copy.
struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

}  // namespace engine
