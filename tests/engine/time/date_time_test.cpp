/*
 * Pins the conversions of DateTime between calendar fields, ticks, Unix seconds, the system clock
 * and ISO text. A tick is 100 ns counted from the start of year 1, and the expected numbers are
 * written out instead of computed by the code under test. Input that names no moment must come
 * back empty, while arithmetic and Unix seconds that leave the calendar stop at its ends.
 */
#include "engine/time/date_time.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using std::chrono::seconds;

TEST(DateTimeTest, CalendarFieldsMatchKnownTickCounts) {
  struct Case {
    CivilTime civil;
    std::int64_t ticks;
  };
  // The 1970 row is 719'162 days of 864'000'000'000 ticks; the last row is the final tick of year
  // 9999. Each row is checked in both directions.
  const Case cases[] = {
      {{1, 1, 1, 0, 0, 0, 0}, 0},
      {{1970, 1, 1, 0, 0, 0, 0}, 621'355'968'000'000'000},
      {{2024, 2, 29, 12, 34, 56, 0}, 638'448'068'960'000'000},
      {{2026, 12, 23, 0, 0, 0, 0}, 639'335'808'000'000'000},
      {{9999, 12, 31, 23, 59, 59, 9'999'999}, 3'155'378'975'999'999'999},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ticks);
    const auto time = DateTime::fromCivil(c.civil, DateTimeKind::Utc);
    ASSERT_TRUE(time);
    EXPECT_EQ(time->ticks().count(), c.ticks);
    EXPECT_EQ(time->kind(), DateTimeKind::Utc);
    EXPECT_EQ(time->civil(), c.civil);
  }
}

TEST(DateTimeTest, FieldsThatNameNoMomentGiveNothing) {
  const CivilTime cases[] = {
      {2026, 2, 29, 0, 0, 0, 0}, {2026, 13, 1, 0, 0, 0, 0}, {2026, 0, 1, 0, 0, 0, 0},  {2026, 4, 31, 0, 0, 0, 0},
      {2026, 1, 1, 24, 0, 0, 0}, {2026, 1, 1, 0, 60, 0, 0}, {2026, 1, 1, 0, 0, 60, 0}, {0, 12, 31, 0, 0, 0, 0},
      {10000, 1, 1, 0, 0, 0, 0}, {2026, 1, 1, 0, 0, 0, -1}, {2026, -3, 1, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.year << "-" << c.month << "-" << c.day << " " << c.hour);
    EXPECT_FALSE(DateTime::fromCivil(c, DateTimeKind::Utc));
  }
}

TEST(DateTimeTest, UnixSecondsAndSystemClock) {
  const auto christmasEve = *DateTime::fromCivil({2026, 12, 23, 0, 0, 0, 0}, DateTimeKind::Utc);
  EXPECT_EQ(christmasEve.unixSeconds(), 1'797'984'000);
  EXPECT_EQ(DateTime::fromUnixSeconds(1'797'984'000), christmasEve);
  EXPECT_EQ(DateTime::fromUnixSeconds(0).ticks(), DateTime::unixEpochTicks);
  EXPECT_EQ((christmasEve - Ticks{1}).unixSeconds(), 1'797'983'999);  // rounds down
  // Far outside the calendar: the ends, no overflow.
  EXPECT_EQ(DateTime::fromUnixSeconds(INT64_MIN).ticks(), Ticks{0});
  // The upper end is the start of the last whole second, hence 9'999'999 ticks short of the
  // maximum.
  EXPECT_EQ(DateTime::fromUnixSeconds(INT64_MAX).ticks(), DateTime::maxTicks - Ticks{9'999'999});

  // 1'797'984'000 s is 20'810 days of 86'400 s after the epoch.
  const auto fromSystem = DateTime::fromSystemClock(std::chrono::system_clock::time_point{seconds{1'797'984'000}});
  EXPECT_EQ(fromSystem, christmasEve);
}

TEST(DateTimeTest, ArithmeticStopsAtTheEndsOfTheCalendar) {
  const DateTime start(Ticks{0}, DateTimeKind::Local);
  EXPECT_EQ((start - seconds{1}).ticks(), Ticks{0});
  EXPECT_EQ((DateTime(DateTime::maxTicks) + seconds{1}).ticks(), DateTime::maxTicks);
  // The kind has to survive both additions, and the difference is 86'400 + 6 seconds.
  const DateTime later = start + std::chrono::days{1} + seconds{6};
  EXPECT_EQ(later - start, seconds{86'406});
  EXPECT_EQ(later.kind(), DateTimeKind::Local);
  EXPECT_LT(start, later);
}

TEST(DateTimeTest, ParsesIsoText) {
  const auto parsed = DateTime::parseIso("2026-12-23T18:05:09", DateTimeKind::Local);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->civil(), (CivilTime{2026, 12, 23, 18, 5, 9, 0}));
  EXPECT_EQ(parsed->kind(), DateTimeKind::Local);
  EXPECT_EQ(parsed->toIso(), "2026-12-23T18:05:09");

  // Parsing accepts neither a missing part nor a trailing zone letter. "+026" has the right
  // length, but a sign may not stand in for a digit.
  for (const char* bad : {"", "2026-12-23", "2026-12-23 18:05:09", "2026-12-23T18:05:09Z", "2026-02-30T00:00:00",
                          "2026-12-23T24:00:00", "+026-12-23T18:05:09", "2026-1a-23T18:05:09", "0000-01-01T00:00:00"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(DateTime::parseIso(bad, DateTimeKind::Utc));
  }
}

}  // namespace
}  // namespace engine
