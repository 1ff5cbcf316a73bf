/*
 * Feeds argument lists to parseOptions and checks which alternative of the returned variant comes
 * back: Options, Help or Error. The command-line tests go through parse, which lays the strings
 * out as the argc and argv a main function receives. Accepted lines are compared field by field,
 * while refused lines are rows of one table that share a single test body. The last test checks
 * calendar dates through parseCalendarTime, without a command line around them.
 */
#include "engine/harness/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::harness {
namespace {

// Takes the list by value so the program name can be put in front as argv[0]. The pointers are
// collected only after that insert, since it can move the strings. They die with args on return,
// so nothing read from the result later may still point into them.
OptionsResult parse(std::vector<std::string> args) {
  args.insert(args.begin(), "korvalen");
  std::vector<const char*> argv;
  for (const auto& arg : args) argv.push_back(arg.c_str());
  return parseOptions(static_cast<int>(argv.size()), argv.data());
}

// An option that was left out stays empty instead of becoming zero, so a caller can tell a missing
// seed from seed 0. The chain of || fails the test as soon as one of the optionals holds a value.
TEST(HarnessOptions, DefaultsWhenNothingIsGiven) {
  const auto result = parse({});
  const auto* options = std::get_if<Options>(&result);
  ASSERT_NE(options, nullptr);
  EXPECT_FALSE(options->headless);
  EXPECT_EQ(options->fps, 60);
  EXPECT_FALSE(options->dataDir || options->contentDir || options->clock || options->seed || options->frames ||
               options->seconds || options->script || options->trace);
}

// Mixes the "--fps=30" form with the two-argument form, and passes a path with a space as one
// argument. The content folder has to exist, because the table below refuses a missing one.
TEST(HarnessOptions, ReadsAFullHeadlessCommandLine) {
  const auto result = parse({"--data-dir", "/tmp/kv data", "--content", KORVALEN_SOURCE_DIR, "--headless", "--fps=30",
                             "--clock", "2028-02-29T23:59:59", "--seed", "18446744073709551615", "--frames", "600",
                             "--script", "run.txt", "--trace", "out/run.jsonl"});
  const auto* options = std::get_if<Options>(&result);
  ASSERT_NE(options, nullptr) << std::get<Error>(result).message;
  EXPECT_EQ(options->dataDir, "/tmp/kv data");
  EXPECT_EQ(options->contentDir, KORVALEN_SOURCE_DIR);
  EXPECT_TRUE(options->headless);
  EXPECT_EQ(options->fps, 30);
  EXPECT_EQ(options->clock, (CalendarTime{2028, 2, 29, 23, 59, 59}));
  // This is 2^64 - 1, the largest unsigned 64-bit value; the table below refuses the number after
  // it.
  EXPECT_EQ(options->seed, 18446744073709551615u);
  EXPECT_EQ(options->frames, 600u);
  EXPECT_FALSE(options->seconds);
  EXPECT_EQ(options->script, "run.txt");
  EXPECT_EQ(options->trace, "out/run.jsonl");
}

TEST(HarnessOptions, SecondsMayStandInForFrames) {
  const auto result = parse({"--seconds", "2.5"});
  ASSERT_TRUE(std::holds_alternative<Options>(result));
  EXPECT_EQ(std::get<Options>(result).seconds, 2.5);
}

// Help has its own alternative in the variant, so callers need not pick it out from among the
// errors.
TEST(HarnessOptions, HelpIsNotAnError) {
  const auto result = parse({"--help"});
  const auto* help = std::get_if<Help>(&result);
  ASSERT_NE(help, nullptr);
  EXPECT_NE(help->text.find("--headless"), std::string::npos);
  EXPECT_NE(help->text.find("--trace"), std::string::npos);
}

struct Rejected {
  std::vector<std::string> args;
  std::string mentions;  // the message must name the fault
};

// googletest finds this overload by argument-dependent lookup and uses it to show the row when a
// test fails.
void PrintTo(const Rejected& row, std::ostream* out) { *out << testing::PrintToString(row.args); }

class HarnessOptionsRejected : public testing::TestWithParam<Rejected> {};

// The pointer check is fatal because the lines after it dereference error.
TEST_P(HarnessOptionsRejected, WithAOneLineMessage) {
  const auto result = parse(GetParam().args);
  const auto* error = std::get_if<Error>(&result);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->kind, ErrorKind::BadOption);
  EXPECT_NE(exitCode(error->kind), 0);
  EXPECT_NE(error->message.find(GetParam().mentions), std::string::npos) << error->message;
  EXPECT_EQ(error->message.find('\n'), std::string::npos) << error->message;
}

// Several rows sit just past a limit: 2147483648 is one more than a 32-bit int holds and
// 18446744073709551616 is 2^64. Most clock rows break one part of an otherwise good time, such as
// 29 February in 2027, which is no leap year. In the "excludes" row and the repeated --fps row
// each option is fine alone, and only the combination is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, HarnessOptionsRejected,
    testing::Values(
        Rejected{{"--speed", "2"}, "unknown option '--speed'"}, Rejected{{"extra"}, "unexpected argument 'extra'"},
        Rejected{{"--fps", "0"}, "--fps"}, Rejected{{"--fps", "-30"}, "--fps"}, Rejected{{"--fps", "sixty"}, "sixty"},
        Rejected{{"--fps", "2147483648"}, "--fps"}, Rejected{{"--fps"}, "--fps"},
        Rejected{{"--clock", "2026-02-30T10:00:00"}, "2026-02-30T10:00:00"},
        Rejected{{"--clock", "2027-02-29T10:00:00"}, "--clock"},
        Rejected{{"--clock", "2026-04-31T10:00:00"}, "--clock"},
        Rejected{{"--clock", "2026-13-01T10:00:00"}, "--clock"},
        Rejected{{"--clock", "2026-01-01T24:00:00"}, "--clock"},
        Rejected{{"--clock", "2026-01-01T10:60:00"}, "--clock"},
        Rejected{{"--clock", "2026-01-01T10:00:60"}, "--clock"},
        Rejected{{"--clock", "2026-01-01 10:00:00"}, "--clock"}, Rejected{{"--clock", "2026-1-01T10:00:00"}, "--clock"},
        Rejected{{"--clock", "2026-01-01T10:00:00Z"}, "--clock"},
        Rejected{{"--clock", "1969-12-31T23:59:59"}, "--clock"}, Rejected{{"--seed", "-1"}, "--seed"},
        Rejected{{"--seed", "0x10"}, "--seed"}, Rejected{{"--seed", "18446744073709551616"}, "--seed"},
        Rejected{{"--frames", "1.5"}, "--frames"}, Rejected{{"--seconds", "-1"}, "--seconds"},
        Rejected{{"--seconds", "1e3"}, "--seconds"}, Rejected{{"--frames", "60", "--seconds", "1"}, "excludes"},
        Rejected{{"--fps", "30", "--fps", "60"}, "--fps"},
        Rejected{{"--content", "/no/such/folder"}, "/no/such/folder"},
        Rejected{{"--scene", "/tmp/Demo"}, "not a scene name"},
        Rejected{{"--scene", "../prefabs/Kutu"}, "not a scene name"},
        Rejected{{"--scene", "..\\prefabs\\Kutu"}, "not a scene name"}, Rejected{{"--scene", ".."}, "not a scene name"},
        Rejected{{"--scene", ""}, "not a scene name"}));

// 2000 divides by 400 and has a leap day, 2100 divides by 100 but not by 400 and has none, and
// 2028 divides by 4 and has one.
TEST(HarnessCalendarTime, LeapDaysFollowTheGregorianRules) {
  EXPECT_TRUE(parseCalendarTime("2000-02-29T00:00:00"));
  EXPECT_FALSE(parseCalendarTime("2100-02-29T00:00:00"));
  EXPECT_TRUE(parseCalendarTime("2028-02-29T00:00:00"));
  EXPECT_EQ(parseCalendarTime("2026-12-31T23:59:59"), (CalendarTime{2026, 12, 31, 23, 59, 59}));
}

}  // namespace
}  // namespace engine::harness
