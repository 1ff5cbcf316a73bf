/*
 * Converts between calendar fields, ISO text, Unix seconds and the tick count a DateTime holds.
 * Text goes through parseIso() to fromCivil(), which rejects fields that name no real date or
 * time; toIso() goes back through civil(). std::chrono does the calendar work on whole days from
 * yearOne, and the time of day is added or split off in ticks.
 */
#include "engine/time/date_time.h"

#include <fmt/format.h>

namespace engine {

namespace {

using namespace std::chrono;

constexpr sys_days yearOne = sys_days{year{1} / January / 1};

bool inRange(int value, int low, int high) { return value >= low && value <= high; }

// Fixed-width decimal digits only: no sign, no blanks.
std::optional<int> digits(std::string_view text) {
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::optional<DateTime> DateTime::fromCivil(const CivilTime& c, DateTimeKind kind) {
  // Ranges are checked before the casts: chrono keeps month and day in narrow fields, where 257
  // could wrap to 1 and pass ok().
  if (!inRange(c.year, 1, 9999) || !inRange(c.month, 1, 12) || !inRange(c.day, 1, 31) || !inRange(c.hour, 0, 23) ||
      !inRange(c.minute, 0, 59) || !inRange(c.second, 0, 59) || !inRange(c.subsecondTicks, 0, 9'999'999))
    return std::nullopt;
  const year_month_day date{year{c.year}, month{static_cast<unsigned>(c.month)}, day{static_cast<unsigned>(c.day)}};
  // The range above allows day 31 in every month; this turns away 31 April.
  if (!date.ok()) return std::nullopt;
  // For 1970-01-01 the difference is 719162 days, which equals unixEpochTicks.
  const Ticks sinceYearOne =
      sys_days{date} - yearOne + hours{c.hour} + minutes{c.minute} + seconds{c.second} + Ticks{c.subsecondTicks};
  return DateTime(sinceYearOne, kind);
}

std::optional<DateTime> DateTime::parseIso(std::string_view text, DateTimeKind kind) {
  // The exact length keeps every index and substr in bounds, and refuses a trailing Z or fraction.
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
    return std::nullopt;
  const auto field = [&](std::size_t at, std::size_t width) { return digits(text.substr(at, width)); };
  const auto y = field(0, 4), mo = field(5, 2), d = field(8, 2), h = field(11, 2), mi = field(14, 2), s = field(17, 2);
  if (!y || !mo || !d || !h || !mi || !s) return std::nullopt;
  return fromCivil({*y, *mo, *d, *h, *mi, *s, 0}, kind);
}

DateTime DateTime::fromUnixSeconds(std::int64_t unixSeconds) {
  // Clamped before scaling, so that no count of seconds overflows the tick count.
  const auto first = duration_cast<seconds>(-unixEpochTicks).count();
  // The cast drops the last fraction, so the top is 253402300799, which is 9999-12-31T23:59:59.
  const auto last = duration_cast<seconds>(maxTicks - unixEpochTicks).count();
  return DateTime(unixEpochTicks + seconds{std::clamp(unixSeconds, first, last)}, DateTimeKind::Utc);
}

CivilTime DateTime::civil() const {
  // ticks_ is never negative, so the remainder below lies within one day.
  const auto wholeDays = floor<days>(ticks_);
  const year_month_day date{yearOne + wholeDays};
  const hh_mm_ss<Ticks> time{ticks_ - wholeDays};
  return {static_cast<int>(date.year()),
          static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day())),
          static_cast<int>(time.hours().count()),
          static_cast<int>(time.minutes().count()),
          static_cast<int>(time.seconds().count()),
          static_cast<int>(time.subseconds().count())};
}

std::string DateTime::toIso() const {
  const CivilTime c = civil();
  // Subsecond ticks are dropped, so parsing the text back gives the whole second.
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", c.year, c.month, c.day, c.hour, c.minute, c.second);
}

}  // namespace engine
