#pragma once

#include "engine/time/date_time.h"
#include "engine/time/local_zone.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Store;

// The 64-bit binary form of a date-time: ticks in the low 62 bits, the kind in the top two. A local
// time is kept as its universal ticks, so that it reads right after a change of zone; its kind bits
// make the signed number negative.
std::int64_t toBinary(DateTime time, const LocalZone& zone);
// Empty when the low bits hold more ticks than year 9999 has. A local time comes back on the local
// clock of `zone`.
std::optional<DateTime> fromBinary(std::int64_t binary, const LocalZone& zone);

// The binary form as signed decimal text.
std::string toStoredText(DateTime time, const LocalZone& zone);
// Empty for "0", which means no time stored, and for anything that is not such a number.
std::optional<DateTime> fromStoredText(std::string_view text, const LocalZone& zone);

// A time kept under a text key of the store; empty when the key is missing, holds no text, "0" or
// anything unreadable.
std::optional<DateTime> readTime(const Store& store, std::string_view key, const LocalZone& zone);
void writeTime(Store& store, std::string_view key, DateTime time, const LocalZone& zone);

}  // namespace engine
