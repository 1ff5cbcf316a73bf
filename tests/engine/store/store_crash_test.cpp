#include "engine/store/store.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <string>

namespace engine {
namespace {

using korvalen::test::TempFolder;

// A child writes as fast as it can and reports each write once the call has returned; it is killed
// in the middle of its work, at whatever point of a write it has reached once the given write is
// reported. Every reported write must be in the file afterwards. The late kills come after the log
// has been checkpointed into the file at least once.
class StoreCrashTest : public ::testing::TestWithParam<int> {};

TEST_P(StoreCrashTest, KilledWriterLosesNoReturnedWrite) {
  const int killAfter = GetParam();
  TempFolder folder;
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);

  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    ::close(pipeEnds[0]);
    try {
      Store store(folder.path());
      for (int i = 0;; ++i) {
        store.setInt("sayı " + std::to_string(i), i);
        store.setString("son", std::to_string(i));
        if (::write(pipeEnds[1], &i, sizeof i) != sizeof i) ::_exit(2);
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

  const Store store(folder.path());
  for (int i = 0; i <= last; ++i) EXPECT_EQ(store.getInt("sayı " + std::to_string(i), -1), i) << i;
  EXPECT_GE(std::stoi(store.getString("son", "-1")), last);
}

INSTANTIATE_TEST_SUITE_P(Store, StoreCrashTest, ::testing::Values(0, 7, 40, 300, 1500, 2500),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "AfterWrite" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace engine
