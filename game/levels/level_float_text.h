#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

// The shortest text that reads back to the same float, laid out the way level files have always
// been written: fixed notation for ordinary magnitudes ("12.5", "0.0001", "1234567"), otherwise
// "1E-05" / "3.4E+38"; "INF", "-INF", "NaN" and "-0" for the special values.
std::string levelFloatText(float value);

// Reads number text as level files hold it: surrounding white space, a sign, a decimal point, an
// exponent, or one of the words INF, Infinity, NaN (any case). Returns nothing when the text is
// not a number or its magnitude lies beyond float range (1e39, 1e-50).
std::optional<float> parseLevelFloat(std::string_view text);

}  // namespace game
