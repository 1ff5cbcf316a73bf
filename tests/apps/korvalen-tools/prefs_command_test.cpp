/*
 * Tests the command that lists, reads, sets and clears stored preferences, called in process on a
 * temporary data folder. Each step is a call of its own, so a value set by one has to reach the
 * folder before the next can read it.
 */
#include "apps/korvalen-tools/prefs_command.h"

#include "tests/support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;

struct PrefsRun {
  int exitCode;
  std::string out;
  std::string err;
};

class PrefsCommandTest : public ::testing::Test {
 protected:
  korvalen::test::TempFolder folder;
  std::string dir = folder.path().string();

  PrefsRun prefs(std::vector<std::string_view> args) {
    std::ostringstream out;
    std::ostringstream err;
    const int exitCode = runPrefsCommand(args, out, err);
    return {exitCode, out.str(), err.str()};
  }
};

TEST_F(PrefsCommandTest, SetGetListClear) {
  EXPECT_EQ(prefs({"--data-dir", dir, "set", "Altın", "int", "-250"}).exitCode, 0);
  // After the command word, text that begins with dashes is a value and not an option.
  EXPECT_EQ(prefs({"--data-dir", dir, "set", "Ses", "text", "--Açık"}).exitCode, 0);
  EXPECT_EQ(prefs({"--data-dir", dir, "set", "satır\tlar", "text", "bir\niki\\"}).exitCode, 0);

  const PrefsRun gold = prefs({"--data-dir", dir, "get", "Altın"});
  EXPECT_EQ(gold.exitCode, 0);
  EXPECT_EQ(gold.out, "-250\n");
  // `get` prints the value raw, with its real line break, and adds one newline.
  EXPECT_EQ(prefs({"--data-dir", dir, "get", "satır\tlar"}).out, "bir\niki\\\n");

  const PrefsRun listed = prefs({"--data-dir", dir, "list"});
  EXPECT_EQ(listed.exitCode, 0);
  // `list` escapes tabs, line breaks and backslashes, so that an entry stays on one line of three
  // tab-separated columns.
  EXPECT_EQ(listed.out,
            "int\tAltın\t-250\n"
            "text\tSes\t--Açık\n"
            "text\tsatır\\tlar\tbir\\niki\\\\\n");

  EXPECT_EQ(prefs({"--data-dir", dir, "clear"}).exitCode, 0);
  EXPECT_EQ(prefs({"--data-dir", dir, "list"}).out, "");
}

TEST_F(PrefsCommandTest, BadInputGivesAMessageAndNonZeroExit) {
  const std::string missing = dir + "/yok";
  struct Case {
    std::vector<std::string_view> args;
    int exitCode;
    std::string message;
  };
  // Exit code 2 is for a wrong command line, 1 for a good one whose key or folder is not there.
  // 2147483648 is one above the largest 32-bit int.
  const std::vector<Case> cases = {
      {{}, 2, "no command"},
      {{"--data-dir"}, 2, "needs a folder"},
      {{"--veri", dir, "list"}, 2, "unknown option \"--veri\""},
      {{"--data-dir", dir, "sil"}, 2, "unknown command \"sil\""},
      {{"--data-dir", dir, "get"}, 2, "get takes one KEY"},
      {{"--data-dir", dir, "list", "fazla"}, 2, "list takes no arguments"},
      {{"--data-dir", dir, "set", "Altın", "int"}, 2, "set takes KEY"},
      {{"--data-dir", dir, "set", "Altın", "int", "12a"}, 2, "\"12a\" is not a whole number"},
      {{"--data-dir", dir, "set", "Altın", "int", "2147483648"}, 2, "is not a whole number"},
      {{"--data-dir", dir, "set", "Altın", "bool", "1"}, 2, "int or text, not \"bool\""},
      {{"--data-dir", dir, "get", "Altın"}, 1, "no such key: \"Altın\""},
      {{"--data-dir", missing, "list"}, 1, "does not exist"},
  };
  for (const auto& c : cases) {
    const PrefsRun run = prefs(c.args);
    SCOPED_TRACE(c.message);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_THAT(run.err, HasSubstr(c.message));
  }
  // Listing must not create the folder it was pointed at.
  EXPECT_FALSE(std::filesystem::exists(missing));
  // None of the refused `set` calls may have stored anything.
  EXPECT_EQ(prefs({"--data-dir", dir, "list"}).out, "");
}

}  // namespace
