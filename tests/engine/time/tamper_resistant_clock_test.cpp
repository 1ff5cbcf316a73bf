/*
 * Drives the clock with a fake source whose device clock can be set apart from its monotonic
 * count. At construction the clock starts from the later of the device time and the mark kept in
 * the store, and writes a mark; after that its reading grows by monotonic time alone. Restarts are
 * played by building a second clock with a new source over the same stored data. The cases cover
 * device clocks moved either way, lost saves, unreadable marks and the end of the calendar.
 */
#include "engine/time/tamper_resistant_clock.h"

#include "engine/store/store.h"
#include "engine/time/stored_time.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using korvalen::test::TempFolder;
using std::chrono::days;
using std::chrono::hours;
using std::chrono::seconds;

class TamperResistantClockTest : public ::testing::Test {
 protected:
  // The folder is declared before the store, so it exists when the store opens there and outlives
  // it on destruction.
  TempFolder folder;
  Store store{folder.path()};
  const FixedLocalZone zone{hours{3}};
  const DateTime start = *DateTime::fromCivil({2026, 12, 23, 10, 0, 0, 0}, DateTimeKind::Utc);
};

TEST_F(TamperResistantClockTest, IgnoresDeviceClockChangesDuringARun) {
  FakeTimeSource source(start);
  const TamperResistantClock clock(source, store, zone);
  EXPECT_EQ(clock.now(), start);

  source.advance(seconds{10});
  source.setDeviceClock(start - days{2});
  EXPECT_EQ(clock.now(), start + seconds{10});

  // The device jumps a year ahead, yet the reading grows by the 5 s of the advance, to 15 s in
  // all.
  source.setDeviceClock(start + days{365});
  source.advance(seconds{5});
  EXPECT_EQ(clock.now(), start + seconds{15});
  EXPECT_EQ(clock.nowLocal(), (start + seconds{15} + hours{3}).withKind(DateTimeKind::Local));
}

TEST_F(TamperResistantClockTest, DeviceClockSetBackBetweenRunsDoesNotSetItBack) {
  {
    // The mark saved here is 11:00, an hour past start. Leaving the block ends the first run
    // before the second clock is built.
    FakeTimeSource source(start);
    TamperResistantClock clock(source, store, zone);
    source.advance(hours{1});
    clock.save();
  }
  Store reopened(folder.path());
  FakeTimeSource setBack(start - days{3});
  const TamperResistantClock clock(setBack, reopened, zone);
  EXPECT_EQ(clock.now(), start + hours{1});
  setBack.advance(seconds{1});
  EXPECT_EQ(clock.now(), start + hours{1} + seconds{1});
}

TEST_F(TamperResistantClockTest, FollowsADeviceClockAheadOfTheMarkAtStart) {
  {
    FakeTimeSource source(start);
    TamperResistantClock clock(source, store, zone);
  }
  // The mark says start and the device says a day later, so the later one wins.
  FakeTimeSource ahead(start + days{1});
  const TamperResistantClock clock(ahead, store, zone);
  EXPECT_EQ(clock.now(), start + days{1});
}

TEST_F(TamperResistantClockTest, WritesTheMarkSparinglyAndAKilledRunKeepsMostOfIt) {
  int writes = 0;
  // The observer sees changes to the whole store, hence the filter on the clock's key.
  store.setObserver([&](const StoreChange& change) {
    if (change.key == TamperResistantClock::storeKey) ++writes;
  });
  FakeTimeSource source(start);
  TamperResistantClock clock(source, store, zone);
  // 3000 steps of 20 ms make 60 s.
  for (int frame = 0; frame < 50 * 60; ++frame) {  // a minute at 50 frames a second
    source.advance(std::chrono::milliseconds{20});
    clock.saveIfDue();
  }
  EXPECT_EQ(writes, 1 + 12);  // at start, then every 5 s of the minute
  const DateTime lastReading = clock.now();

  // No save at the end, as when the process is killed; the device clock was set back meanwhile.
  FakeTimeSource next(start - days{1});
  const TamperResistantClock restarted(next, store, zone);
  EXPECT_LE(restarted.now(), lastReading);
  // The newest mark is less than one save interval old, which bounds what a killed run can lose.
  EXPECT_GT(restarted.now(), lastReading - TamperResistantClock::saveInterval);
}

TEST_F(TamperResistantClockTest, JumpsForwardWithTheSource) {
  FakeTimeSource source(start);
  const TamperResistantClock clock(source, store, zone);
  source.advance(days{1});    // as the headless `clock +86400` does
  source.advance(Ticks{-5});  // time never runs backwards
  EXPECT_EQ(clock.now(), start + days{1});
}

TEST_F(TamperResistantClockTest, SpansPastTheEndOfTheCalendarMoveNothing) {
  FakeTimeSource source(start);
  TamperResistantClock clock(source, store, zone);
  // Three of these once overflowed the monotonic count and stored year 1.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(source.advance(seconds{315'537'897'599}));
  clock.save();
  EXPECT_EQ(clock.now(), start);
  EXPECT_EQ(readTime(store, TamperResistantClock::storeKey, zone), start);

  // Lands exactly on the last tick, which is allowed; a single tick more is refused and leaves the
  // time there. The ISO text shows whole seconds, so the fraction is dropped.
  EXPECT_TRUE(source.advance(DateTime::maxTicks - start.ticks()));
  EXPECT_FALSE(source.advance(Ticks{1}));
  clock.save();
  EXPECT_EQ(readTime(store, TamperResistantClock::storeKey, zone)->toIso(), "9999-12-31T23:59:59");
}

TEST_F(TamperResistantClockTest, ABrokenMarkIsReplaced) {
  // The three marks fail in different ways: text that is no number, the zero that stands for no
  // time, and a readable time of the wrong kind. Each must give way to the device time, in the
  // store as well.
  for (const char* mark : {"bozuk", "0", "-8584036228854775808"}) {  // the last one is local, not universal
    SCOPED_TRACE(mark);
    store.setString(TamperResistantClock::storeKey, mark);
    FakeTimeSource source(start);
    const TamperResistantClock clock(source, store, zone);
    EXPECT_EQ(clock.now(), start);
    EXPECT_EQ(readTime(store, TamperResistantClock::storeKey, zone), start);
  }
}

TEST(SystemTimeSourceTest, GivesTheSystemClocks) {
  const SystemTimeSource source;
  const Ticks first = source.monotonicNow();
  // Read before the system clock below, so the difference is not negative as long as the system
  // clock is not set back. The 60 s leave room for a slow machine.
  const DateTime device = source.deviceNow();
  EXPECT_GE(source.monotonicNow(), first);
  EXPECT_EQ(device.kind(), DateTimeKind::Utc);
  const auto system = DateTime::fromSystemClock(std::chrono::system_clock::now());
  EXPECT_LT(system - device, seconds{60});
  EXPECT_GE(system - device, Ticks{0});
}

}  // namespace
}  // namespace engine
