#include "engine/store/store.h"

#include "tests/engine/store/log_header.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

namespace engine {
namespace {

using korvalen::test::TempFolder;

struct Kill {
  int afterWrite;
  // The log copied after every write, with pauses every 50 writes in which the copy catches up and
  // the log starts over: kills land while the other thread copies and starts it over.
  bool whileCopying;
};

void PrintTo(const Kill& kill, std::ostream* out) {
  *out << kill.afterWrite << (kill.whileCopying ? " while copying" : "");
}

// A child writes as fast as it can and reports each write once the call has returned; it is killed
// in the middle of its work, at whatever point of a write it has reached once the given write is
// reported. Every reported write must be in the file afterwards. The late kills come after the log
// has been copied into the file at least once.
class StoreCrashTest : public ::testing::TestWithParam<Kill> {};

TEST_P(StoreCrashTest, KilledWriterLosesNoReturnedWrite) {
  const Kill kill = GetParam();
  const int killAfter = kill.afterWrite;
  TempFolder folder;
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);

  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    ::close(pipeEnds[0]);
    try {
      using namespace std::chrono_literals;
      Store store(folder.path(), Store::defaultFileName,
                  kill.whileCopying ? CheckpointPolicy{.logPages = 1, .quiet = 0ms} : CheckpointPolicy{});
      for (int i = 0;; ++i) {
        store.setInt("sayı " + std::to_string(i), i);
        store.setString("son", std::to_string(i));
        if (::write(pipeEnds[1], &i, sizeof i) != sizeof i) ::_exit(2);
        if (kill.whileCopying && i % 50 == 49) std::this_thread::sleep_for(20ms);
      }
    } catch (...) {
      ::_exit(3);
    }
  }

  ::close(pipeEnds[1]);
  int last = -1;
  int reported = 0;
  while (last < killAfter && ::read(pipeEnds[0], &reported, sizeof reported) == sizeof reported) last = reported;
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(pipeEnds[0]);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << WEXITSTATUS(status);
  ASSERT_EQ(last, killAfter);

  if (kill.whileCopying && killAfter >= 300) {
    EXPECT_GT(korvalen::test::logStartedOver(korvalen::test::logFile(folder.path() / Store::defaultFileName)), 0u);
  }

  const Store store(folder.path());
  for (int i = 0; i <= last; ++i) EXPECT_EQ(store.getInt("sayı " + std::to_string(i), -1), i) << i;
  EXPECT_GE(std::stoi(store.getString("son", "-1")), last);
}

INSTANTIATE_TEST_SUITE_P(Store, StoreCrashTest,
                         ::testing::Values(Kill{0, false}, Kill{7, false}, Kill{40, false}, Kill{300, false},
                                           Kill{1500, false}, Kill{2500, false}, Kill{7, true}, Kill{40, true},
                                           Kill{300, true}, Kill{777, true}, Kill{1500, true}, Kill{2500, true}),
                         [](const ::testing::TestParamInfo<Kill>& info) {
                           return "AfterWrite" + std::to_string(info.param.afterWrite) +
                                  (info.param.whileCopying ? "WhileCopying" : "");
                         });

}  // namespace
}  // namespace engine
