#include "engine/time/stored_time.h"

#include "engine/store/store.h"

#include <bit>
#include <charconv>

namespace engine {

namespace {

constexpr std::uint64_t ticksMask = (std::uint64_t{1} << 62) - 1;
// Universal ticks of a local time near year 1 can fall below zero; the form wraps them within the
// 62 bits, and anything within a day of the top is read back as such a negative count.
constexpr std::int64_t ticksCeiling = std::int64_t{1} << 62;
constexpr Ticks oneDay = std::chrono::days{1};

constexpr std::uint64_t kindBits(DateTimeKind kind) { return std::uint64_t{static_cast<std::uint8_t>(kind)} << 62; }

}  // namespace

std::int64_t toBinary(DateTime time, const LocalZone& zone) {
  std::int64_t ticks = time.ticks().count();
  if (time.kind() == DateTimeKind::Local) {
    ticks -= std::chrono::duration_cast<Ticks>(zone.offsetAt(toUniversal(time, zone))).count();
    if (ticks < 0) ticks += ticksCeiling;
  }
  return std::bit_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) | kindBits(time.kind()));
}

std::optional<DateTime> fromBinary(std::int64_t binary, const LocalZone& zone) {
  const auto bits = std::bit_cast<std::uint64_t>(binary);
  const auto ticks = Ticks{static_cast<std::int64_t>(bits & ticksMask)};
  switch (bits >> 62) {
    case 0:
      if (ticks > DateTime::maxTicks) return std::nullopt;
      return DateTime(ticks, DateTimeKind::Unspecified);
    case 1:
      if (ticks > DateTime::maxTicks) return std::nullopt;
      return DateTime(ticks, DateTimeKind::Utc);
    default: {
      // 3 marks a local time in the hour that a change from daylight saving repeats: still local.
      Ticks universal = ticks;
      if (universal > Ticks{ticksCeiling} - oneDay)
        universal -= Ticks{ticksCeiling};
      else if (universal > DateTime::maxTicks)
        return std::nullopt;
      // Converted by hand: the constructor would clamp a negative count before the offset applies.
      const auto offset = zone.offsetAt(DateTime(universal, DateTimeKind::Utc));
      return DateTime(universal + offset, DateTimeKind::Local);
    }
  }
}

std::string toStoredText(DateTime time, const LocalZone& zone) { return std::to_string(toBinary(time, zone)); }

std::optional<DateTime> fromStoredText(std::string_view text, const LocalZone& zone) {
  std::int64_t binary = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), binary);
  if (error != std::errc() || end != text.data() + text.size() || binary == 0) return std::nullopt;
  return fromBinary(binary, zone);
}

std::optional<DateTime> readTime(const Store& store, std::string_view key, const LocalZone& zone) {
  return fromStoredText(store.getString(key, "0"), zone);
}

void writeTime(Store& store, std::string_view key, DateTime time, const LocalZone& zone) {
  store.setString(key, toStoredText(time, zone));
}

}  // namespace engine
