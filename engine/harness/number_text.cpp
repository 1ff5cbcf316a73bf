/*
 * Turns text into numbers by checking the shape of the whole string first and only then letting
 * std::from_chars convert it.
 */
#include "engine/harness/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine::harness {
namespace {

bool allDigits(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<std::uint64_t> parseWholeNumber(std::string_view text) {
  if (!allDigits(text)) return std::nullopt;
  std::uint64_t value = 0;
  // A value past 2^64-1 passes the digit check but faults here: 18446744073709551616 gives
  // nullopt.
  const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (fault != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> parseDecimal(std::string_view text) {
  const auto point = text.find('.');
  // Without a point, substr takes the whole text; ".5" and "5." fail because one side is empty.
  if (!allDigits(text.substr(0, point))) return std::nullopt;
  if (point != std::string_view::npos && !allDigits(text.substr(point + 1))) return std::nullopt;
  double value = 0;
  const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (fault != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

}  // namespace engine::harness
