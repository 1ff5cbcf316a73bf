#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine::harness {

// Strict readers for numbers typed by hand on a command line or in a script: plain decimal digits
// only, no sign, no exponent, no hex or octal, no spaces. What they refuse is a typo, not a number.

// "0", "42", "18446744073709551615".
std::optional<std::uint64_t> parseWholeNumber(std::string_view text);

// "3", "0.25", "12.5"; finite.
std::optional<double> parseDecimal(std::string_view text);

}  // namespace engine::harness
