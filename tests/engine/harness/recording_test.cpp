/*
 * Checks that a run saved by RecordingWriter comes back unchanged from Recording::load, and that
 * damaged files are refused with the line at fault. The file holds a start line followed by one
 * JSON entry per line, and a frame entry closes the group of events before it. The fixture gives
 * each test a temporary path, filled either through the writer or with raw text. A file that stops
 * between two entries still loads, while one cut inside an entry does not.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/harness/recording.h"

namespace engine::harness {
namespace {

namespace fs = std::filesystem;

constexpr const char* kStart =
    R"({"format":"korvalen-recording","version":1,"seed":1,"clock":0,"zone":0,"regulation":true,)"
    R"("scene":"Yukleme","content":"c","screen":[540,960],"store":[]})"
    "\n";

class RecordingFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time from sharing a file.
    file = fs::temp_directory_path() / ("korvalen-recording-" + std::to_string(::getpid()) + ".rec");
  }
  // Removing a file that was never created only returns false, so a test may leave the path
  // unused.
  void TearDown() override { fs::remove(file); }
  // The temporary stream closes at the end of the statement, so the text is in the file before
  // load reads it.
  void write(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

  fs::path file;
};

TEST_F(RecordingFile, ReadsBackWhatWasWrittenExactly) {
  RecordingStart start;
  // The values are picked to expose lossy storage. The seed and the ticks are above 2^53, so a
  // trip through a double would change their last digits. The store entries hold a quote, a
  // newline, a tab and non-ASCII letters, which must be escaped or kept for an entry to stay on
  // one line.
  start.seed = 18446744073709551615ull;
  start.clockTicks = 639337721953121207;
  start.zoneOffsetSeconds = -12600;
  start.regulation = false;
  start.scene = "Yukleme";
  start.content = "/tmp/içerik";
  start.screenWidth = 393;
  start.screenHeight = 700;
  start.store = {{"BölümNo", 7}, {"Ses", std::string("Kapalı")}, {"quote\"d\nkey", std::string("a\tb")}};
  start.scriptSource = "s.txt";
  start.scriptText = "1 touch down\n# a comment\n";
  {
    // The inner block ends the writer's life before the file is loaded.
    auto opened = RecordingWriter::open(file, start);
    ASSERT_TRUE(std::holds_alternative<RecordingWriter>(opened));
    auto& w = std::get<RecordingWriter>(opened);
    w.event({HostEvent::Kind::MouseDown, 12.25f, 0.1f});
    // One third has no exact binary form, so it returns equal only if enough digits are written;
    // 9000000000 does not fit in 32 bits.
    w.event({HostEvent::Kind::TouchMove, 1.0f / 3.0f, 699.5f, -4, 9000000000});
    w.reachable(true);
    w.scriptEvent(3);
    // Closes the first frame: both events and script event 3 above belong to it. The reachable
    // answer goes to a separate list on the recording instead.
    w.frame(0.016666666666666666);
    w.event({HostEvent::Kind::Resume, 0, 0, 0, 0, 1.0 / 7.0});
    w.event({HostEvent::Kind::Screen, 540, 960});
    w.frame(1e-7);
    // No frame call follows, so this event ends up in a third frame that has no duration.
    w.event({HostEvent::Kind::Close});
    w.end();
    EXPECT_FALSE(w.writeError());
  }
  auto loaded = Recording::load(file);
  ASSERT_TRUE(std::holds_alternative<Recording>(loaded)) << std::get<Error>(loaded).message;
  const auto& r = std::get<Recording>(loaded);
  EXPECT_EQ(r.start, start);
  ASSERT_EQ(r.frames.size(), 3u);
  EXPECT_EQ(r.frames[0].events,
            (std::vector<HostEvent>{{HostEvent::Kind::MouseDown, 12.25f, 0.1f},
                                    {HostEvent::Kind::TouchMove, 1.0f / 3.0f, 699.5f, -4, 9000000000}}));
  EXPECT_EQ(r.frames[0].scriptEvents, std::vector<std::size_t>{3});
  EXPECT_EQ(r.frames[0].seconds, 0.016666666666666666) << "frame times to the last bit";
  EXPECT_EQ(r.frames[1].events[0].seconds, 1.0 / 7.0);
  EXPECT_EQ(r.frames[1].seconds, 1e-7);
  EXPECT_EQ(r.frames[2].events, std::vector<HostEvent>{{HostEvent::Kind::Close}});
  EXPECT_FALSE(r.frames[2].seconds) << "the run ended before a frame";
  EXPECT_EQ(r.reachable, std::vector<bool>{true});
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct BadCase {
  const char* name;
  const char* text;
  const char* where;        // in the message
  bool afterStart = false;  // the text follows a good start line
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds just the parameter. TestWithParam would bring in a second testing::Test
// base beside the one from RecordingFile.
class BadRecordings : public RecordingFile, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadRecordings, AreRefusedWithTheirLine) {
  write(std::string(GetParam().afterStart ? kStart : "") + GetParam().text);
  auto loaded = Recording::load(file);
  ASSERT_TRUE(std::holds_alternative<Error>(loaded));
  EXPECT_EQ(std::get<Error>(loaded).kind, ErrorKind::BadRecording);
  EXPECT_NE(std::get<Error>(loaded).message.find(GetParam().where), std::string::npos)
      << std::get<Error>(loaded).message;
}

INSTANTIATE_TEST_SUITE_P(Recording, BadRecordings,
                         ::testing::Values(BadCase{"Empty", "", "empty"},
                                           BadCase{"NotOne", "{\"format\":\"x\"}\n", ":1:"},
                                           BadCase{"AnotherVersion",
                                                   R"({"format":"korvalen-recording","version":2})"
                                                   "\n",
                                                   ":1:"},
                                           BadCase{"UnknownEntry", "[\"jump\"]\n", ":2: unknown entry 'jump'", true},
                                           BadCase{"CutInsideALine", "[\"frame\",0.5]\n[\"fra", ":3:", true},
                                           BadCase{"ExtraField", "[\"key_down\",1]\n", ":2:", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every line here is complete, unlike in CutInsideALine, so the file loads. The key press after
// the last frame entry forms a second frame without a duration.
TEST_F(RecordingFile, AKilledRunEndsWhereItStops) {
  write(std::string(kStart) + "[\"frame\",0.5]\n[\"key_down\"]\n");
  auto loaded = Recording::load(file);
  ASSERT_TRUE(std::holds_alternative<Recording>(loaded));
  const auto& r = std::get<Recording>(loaded);
  ASSERT_EQ(r.frames.size(), 2u);
  EXPECT_EQ(r.frames[1].events.size(), 1u);
  EXPECT_FALSE(r.frames[1].seconds);
}

TEST(RecordingWriterFile, AnUnwritablePlaceIsAnError) {
  auto opened = RecordingWriter::open("/no/such/folder/run.rec", {});
  ASSERT_TRUE(std::holds_alternative<Error>(opened));
  EXPECT_EQ(std::get<Error>(opened).kind, ErrorKind::RecordingUnwritable);
  EXPECT_EQ(exitCode(ErrorKind::RecordingUnwritable), 73);
}

}  // namespace
}  // namespace engine::harness
