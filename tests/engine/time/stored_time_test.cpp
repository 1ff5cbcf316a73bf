#include "engine/time/stored_time.h"

#include "engine/store/store.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <optional>
#include <string>

namespace engine {
namespace {

using korvalen::test::TempFolder;
using std::chrono::hours;

DateTime at(CivilTime civil, DateTimeKind kind) { return *DateTime::fromCivil(civil, kind); }

const FixedLocalZone istanbul{hours{3}};

TEST(StoredTimeTest, EncodesTheBinaryForm) {
  struct Case {
    DateTime time;
    std::string text;
  };
  const Case cases[] = {
      // 639335808000000000 ticks with the kind bits on top.
      {at({2026, 12, 23, 0, 0, 0, 0}, DateTimeKind::Unspecified), "639335808000000000"},
      {at({2026, 12, 23, 0, 0, 0, 0}, DateTimeKind::Utc), "5251021826427387904"},  // 0x48DF6087B0070000
      // Local 03:00 at +3 is 00:00 universal; the top bit makes the number negative.
      {at({2026, 12, 23, 3, 0, 0, 0}, DateTimeKind::Local), "-8584036228854775808"},
      {at({1970, 1, 1, 0, 0, 0, 0}, DateTimeKind::Utc), "5233041986427387904"},
      {at({1970, 1, 1, 3, 0, 0, 0}, DateTimeKind::Local), "-8602016068854775808"},
      // Universal ticks below year 1 wrap within the 62 bits.
      {at({1, 1, 1, 0, 0, 0, 0}, DateTimeKind::Local), "-4611686126427387904"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(toStoredText(c.time, istanbul), c.text);
    EXPECT_EQ(fromStoredText(c.text, istanbul), c.time);
  }
}

TEST(StoredTimeTest, ReadsLocalTimeOnTheCurrentZone) {
  const std::string stored = toStoredText(at({2026, 12, 23, 3, 0, 0, 0}, DateTimeKind::Local), istanbul);
  // The same moment read after a move to another zone.
  EXPECT_EQ(fromStoredText(stored, FixedLocalZone{hours{-5}}), at({2026, 12, 22, 19, 0, 0, 0}, DateTimeKind::Local));
  // The kind 3, a local time in a repeated hour, reads as local.
  EXPECT_EQ(fromStoredText("-3972350210427387904", istanbul), at({2026, 12, 23, 3, 0, 0, 0}, DateTimeKind::Local));
}

TEST(StoredTimeTest, NoTimeForZeroAndForAnythingUnreadable) {
  for (const char* text :
       {"0", "", "-0", "abc", "12x", " 639335808000000000", "639335808000000000 ", "+639335808000000000", "1.5",
        "99999999999999999999", "0x48DF6087B0070000",
        // More ticks than year 9999 has, in each kind.
        "3155378976000000000", "4611686018427387903", "7767064994427387904", "-6067993060854775808"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(fromStoredText(text, istanbul));
  }
}

TEST(StoredTimeTest, ReadsAndWritesStoreKeys) {
  TempFolder folder;
  Store store(folder.path());
  const DateTime bonusReady = at({2026, 12, 24, 9, 30, 0, 0}, DateTimeKind::Local);

  EXPECT_FALSE(readTime(store, "ZamanSayacı", istanbul));
  writeTime(store, "ZamanSayacı", bonusReady, istanbul);
  EXPECT_LT(std::stoll(store.getString("ZamanSayacı")), 0);
  EXPECT_EQ(readTime(store, "ZamanSayacı", istanbul), bonusReady);

  store.setString("ZamanSayacı", "0");
  EXPECT_FALSE(readTime(store, "ZamanSayacı", istanbul));
  store.setString("ZamanSayacı", "bozuk");
  EXPECT_FALSE(readTime(store, "ZamanSayacı", istanbul));
  store.setInt("ZamanSayacı", 5);  // an integer is no time text
  EXPECT_FALSE(readTime(store, "ZamanSayacı", istanbul));
}

// The process zone, with daylight saving, from a rule that needs no zone database.
class SystemLocalZoneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
    ::setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
  }
  void TearDown() override {
    if (saved_)
      ::setenv("TZ", saved_->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }

 private:
  std::optional<std::string> saved_;
};

TEST_F(SystemLocalZoneTest, FollowsDaylightSaving) {
  const SystemLocalZone zone;
  EXPECT_EQ(zone.offsetAt(at({2026, 1, 15, 12, 0, 0, 0}, DateTimeKind::Utc)), hours{-5});
  EXPECT_EQ(zone.offsetAt(at({2026, 7, 15, 12, 0, 0, 0}, DateTimeKind::Utc)), hours{-4});

  // Around the spring change at 2026-03-08 07:00 universal (02:00 local becomes 03:00).
  struct Case {
    CivilTime local;
    CivilTime utc;
  };
  const Case cases[] = {
      {{2026, 3, 8, 1, 30, 0, 0}, {2026, 3, 8, 6, 30, 0, 0}},
      {{2026, 3, 8, 3, 30, 0, 0}, {2026, 3, 8, 7, 30, 0, 0}},
      {{2026, 7, 15, 8, 0, 0, 0}, {2026, 7, 15, 12, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const DateTime local = at(c.local, DateTimeKind::Local);
    const DateTime utc = at(c.utc, DateTimeKind::Utc);
    SCOPED_TRACE(local.toIso());
    EXPECT_EQ(toUniversal(local, zone), utc);
    EXPECT_EQ(toLocal(utc, zone), local);
    EXPECT_EQ(fromStoredText(toStoredText(local, zone), zone), local);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(toBinary(local, zone)),
              std::uint64_t{1} << 63 | static_cast<std::uint64_t>(utc.ticks().count()));
  }
}

}  // namespace
}  // namespace engine
