#include "engine/store/store.h"

#include "tests/engine/store/log_header.h"
#include "tests/engine/store/sync_watch.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace engine {
namespace {

using namespace std::chrono_literals;
using korvalen::test::logFile;
using korvalen::test::logStartedOver;
using korvalen::test::SyncWatch;
using korvalen::test::TempFolder;

// Waits up to ten seconds for the condition; true once it holds.
template <typename Condition>
bool eventually(Condition condition) {
  for (const auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
    if (condition()) return true;
    std::this_thread::sleep_for(1ms);
  }
  return condition();
}

constexpr int keys = 20;
constexpr int rounds = 25;

// Runs of writes with pauses between them, as play makes them: the writes themselves never sync the
// disk, the log is copied and synced by another thread in every pause and then starts over, so it
// stays as long as one run of writes, however many runs come.
TEST(StoreCheckpointTest, WritesNeverSyncAndTheLogStartsOverInEveryPause) {
  TempFolder folder;
  SyncWatch watch;
  Store store(folder.path(), Store::defaultFileName, {.logPages = 8, .quiet = 2ms});
  const auto log = logFile(store.file());
  watch.reset();

  std::uintmax_t longest = 0;
  for (int round = 0; round < rounds; ++round) {
    const auto before = logStartedOver(log);
    for (int i = 0; i < keys; ++i) store.setInt("sayı " + std::to_string(i), round * 100 + i);
    ASSERT_TRUE(eventually([&] { return logStartedOver(log) != before; })) << "round " << round;
    longest = std::max(longest, std::filesystem::file_size(log));
  }

  EXPECT_EQ(watch.onThisThread(), 0);
  EXPECT_GE(watch.elsewhere(), rounds);
  // One run's frames and the fresh start's own; the whole would be many times that.
  EXPECT_LE(longest, 32 + 2 * (keys + 1) * (4096 + 24));
  for (int i = 0; i < keys; ++i) EXPECT_EQ(store.getInt("sayı " + std::to_string(i)), (rounds - 1) * 100 + i);
}

// Closing while the log is being copied leaves everything in the database file alone: it opens
// from a copy of that file without its log.
TEST(StoreCheckpointTest, ClosingLeavesEveryValueInTheDatabaseFile) {
  TempFolder folder;
  std::filesystem::path file;
  {
    Store store(folder.path(), Store::defaultFileName, {.logPages = 1, .quiet = 0ms});
    file = store.file();
    for (int i = 0; i < 500; ++i) store.setInt("sayı " + std::to_string(i), i);
    store.setString("son", "bitti");
  }
  EXPECT_FALSE(std::filesystem::exists(logFile(file)));

  TempFolder copy;
  std::filesystem::copy_file(file, copy.path() / Store::defaultFileName);
  const Store reopened(copy.path());
  for (int i = 0; i < 500; ++i) ASSERT_EQ(reopened.getInt("sayı " + std::to_string(i), -1), i) << i;
  EXPECT_EQ(reopened.getString("son"), "bitti");
}

}  // namespace
}  // namespace engine
