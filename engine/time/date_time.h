#pragma once

#include <algorithm>
#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <ratio>
#include <string>
#include <string_view>

namespace engine {

// The unit of the date-time form: 100 nanoseconds.
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

// Which clock a date-time is read on. The values are those of the stored binary form.
enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

// Calendar fields of a date-time, proleptic Gregorian.
struct CivilTime {
  int year = 1;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int subsecondTicks = 0;  // 0 to 9'999'999

  bool operator==(const CivilTime&) const = default;
};

// A point in time as a count of ticks since 0001-01-01 00:00 on the clock its kind names, from year
// 1 to the last tick of year 9999. Arithmetic past either end stays at that end.
class DateTime {
 public:
  static constexpr Ticks maxTicks{3'155'378'975'999'999'999};      // 9999-12-31 23:59:59.9999999
  static constexpr Ticks unixEpochTicks{621'355'968'000'000'000};  // 1970-01-01 00:00

  constexpr DateTime() = default;
  constexpr explicit DateTime(Ticks sinceYearOne, DateTimeKind kind = DateTimeKind::Unspecified)
      : ticks_(std::clamp(sinceYearOne, Ticks{0}, maxTicks)), kind_(kind) {}

  // Empty for fields that name no moment (30 February, hour 24, year 10000).
  static std::optional<DateTime> fromCivil(const CivilTime& civil, DateTimeKind kind);
  // "YYYY-MM-DDTHH:MM:SS", read on the clock of the given kind; empty when malformed.
  static std::optional<DateTime> parseIso(std::string_view text, DateTimeKind kind);
  static DateTime fromUnixSeconds(std::int64_t seconds);
  static DateTime fromSystemClock(std::chrono::system_clock::time_point time) {
    return DateTime(unixEpochTicks + std::chrono::duration_cast<Ticks>(time.time_since_epoch()), DateTimeKind::Utc);
  }

  constexpr Ticks ticks() const { return ticks_; }
  constexpr DateTimeKind kind() const { return kind_; }
  CivilTime civil() const;
  // Whole seconds since 1970-01-01 00:00 on this date-time's own clock, rounded down.
  std::int64_t unixSeconds() const { return std::chrono::floor<std::chrono::seconds>(ticks_ - unixEpochTicks).count(); }
  // "YYYY-MM-DDTHH:MM:SS", for logs and tools.
  std::string toIso() const;

  constexpr DateTime withKind(DateTimeKind kind) const { return DateTime(ticks_, kind); }

  friend constexpr DateTime operator+(DateTime time, Ticks span) { return DateTime(time.ticks_ + span, time.kind_); }
  friend constexpr DateTime operator-(DateTime time, Ticks span) { return DateTime(time.ticks_ - span, time.kind_); }
  // The span between two date-times of the same kind.
  friend constexpr Ticks operator-(DateTime later, DateTime earlier) { return later.ticks_ - earlier.ticks_; }

  friend constexpr bool operator==(DateTime, DateTime) = default;
  // Orders by ticks first: meaningful between date-times of the same kind.
  friend constexpr auto operator<=>(DateTime, DateTime) = default;

 private:
  Ticks ticks_{0};
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace engine
