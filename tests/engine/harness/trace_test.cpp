/*
 * Checks the trace, a log with one JSON object per line, each stamped with the time and frame last
 * passed to setClock. Most tests use written, which opens a file, runs some calls, lets the trace
 * go and returns the file's bytes, so the comparison is with exact text. The rest look at a trace
 * that is still open, one that has no file, and files that fail on opening or on a later write.
 */
#include "engine/harness/trace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace engine::harness {
namespace {

class HarnessTrace : public testing::Test {
 protected:
  std::filesystem::path dir_ = std::filesystem::path(KORVALEN_BINARY_DIR) / "harness_trace_test";

  void SetUp() override { std::filesystem::create_directories(dir_); }

  // When opening fails, the test is marked as failed and gets a default Trace, on which calls do
  // nothing. The calling test can then go on without a crash.
  Trace opened(const std::filesystem::path& file) {
    auto result = Trace::open(file);
    if (auto* error = std::get_if<Error>(&result)) ADD_FAILURE() << error->message;
    return std::get_if<Trace>(&result) ? std::get<Trace>(std::move(result)) : Trace{};
  }

  // The file's text after `write` has run against a fresh trace and the trace is gone.
  std::string written(const std::string& name, const std::function<void(Trace&)>& write) {
    const auto file = dir_ / name;
    {
      auto trace = opened(file);
      write(trace);
    }
    // Binary mode returns the bytes as they are, with no translation of line endings.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

// The expected line leaves out its newline, which is added at the comparison.
struct Golden {
  std::function<void(Trace&)> call;
  std::string line;
};

// Each line starts with t, frame and event, followed by the event's own fields in a fixed order.
// Readers of the file may rely on these names and their order, so a change here changes the
// format.
TEST_F(HarnessTrace, WritesEachEventKindAsItsGoldenLine) {
  // Some rows test more than field names. 0.7f widened to double is about 0.699999988 but must
  // appear as 0.7. Store values keep their type, 250 as a number and "tr" as a string. The byte FF
  // is not valid UTF-8 and becomes EF BF BD, the replacement character; those bytes stand in an
  // ordinary literal because raw strings do not process escapes.
  const Golden table[] = {
      {[](Trace& t) { t.scene("Oyun"); }, R"({"t":1.5,"frame":90,"event":"scene","name":"Oyun"})"},
      {[](Trace& t) { t.level(12, "Boss"); }, R"({"t":1.5,"frame":90,"event":"level","number":12,"type":"Boss"})"},
      {[](Trace& t) { t.state("Yuruyor", "Dusuyor"); },
       R"({"t":1.5,"frame":90,"event":"state","from":"Yuruyor","to":"Dusuyor"})"},
      {[](Trace& t) { t.death(); }, R"({"t":1.5,"frame":90,"event":"death"})"},
      {[](Trace& t) { t.capture(); }, R"({"t":1.5,"frame":90,"event":"capture"})"},
      {[](Trace& t) { t.finish(); }, R"({"t":1.5,"frame":90,"event":"finish"})"},
      {[](Trace& t) { t.knife("letgo"); }, R"({"t":1.5,"frame":90,"event":"knife","action":"letgo"})"},
      {[](Trace& t) { t.sound("play", "Kesme", 0.7f); },
       R"({"t":1.5,"frame":90,"event":"sound","op":"play","clip":"Kesme","volume":0.7})"},
      {[](Trace& t) { t.vibrate(40); }, R"({"t":1.5,"frame":90,"event":"vibrate","ms":40})"},
      {[](Trace& t) { t.store("Altin", 250); }, R"({"t":1.5,"frame":90,"event":"store","key":"Altin","value":250})"},
      {[](Trace& t) { t.store("Dil", "tr"); }, R"({"t":1.5,"frame":90,"event":"store","key":"Dil","value":"tr"})"},
      {[](Trace& t) { t.storeClear(); }, R"({"t":1.5,"frame":90,"event":"store_clear"})"},
      {[](Trace& t) { t.ui("Magaza", false); }, R"({"t":1.5,"frame":90,"event":"ui","name":"Magaza","visible":false})"},
      {[](Trace& t) { t.text("AltinYazi", "Güç: 3"); },
       R"({"t":1.5,"frame":90,"event":"text","name":"AltinYazi","text":"Güç: 3"})"},
      {[](Trace& t) { t.ad("show_rewarded"); }, R"({"t":1.5,"frame":90,"event":"ad","op":"show_rewarded"})"},
      {[](Trace& t) { t.attribution("abc-123"); }, R"({"t":1.5,"frame":90,"event":"attribution","id":"abc-123"})"},
      {[](Trace& t) { t.notification("Hediye", "Sandık hazır"); },
       R"({"t":1.5,"frame":90,"event":"notification","title":"Hediye","text":"Sandık hazır"})"},
      {[](Trace& t) { t.url("https://example.org/?a=1&b=2"); },
       R"({"t":1.5,"frame":90,"event":"url","url":"https://example.org/?a=1&b=2"})"},
      {[](Trace& t) { t.timescale(0.25); }, R"({"t":1.5,"frame":90,"event":"timescale","value":0.25})"},
      {[](Trace& t) { t.log("a \"quoted\"\nline\t\\"); },
       R"({"t":1.5,"frame":90,"event":"log","text":"a \"quoted\"\nline\t\\"})"},
      {[](Trace& t) { t.error(std::string("bad \xFF byte")); }, R"({"t":1.5,"frame":90,"event":"error","text":"bad )"
                                                                "\xEF\xBF\xBD"
                                                                R"( byte"})"},
      {[](Trace& t) {
         // One field for each kind of value. The double 2.0 keeps its decimal point, so it can be
         // told from an integer.
         t.event("custom", {{"b", true}, {"i", -3}, {"u", 7u}, {"d", 2.0}, {"s", "x"}});
       },
       R"({"t":1.5,"frame":90,"event":"custom","b":true,"i":-3,"u":7,"d":2.0,"s":"x"})"},
  };
  int row = 0;
  for (const auto& golden : table) {
    // Every row opens the same file and expects a single line in it, so opening must discard what
    // was there before.
    const auto text = written("golden.jsonl", [&](Trace& trace) {
      trace.setClock(1.5, 90);
      golden.call(trace);
    });
    EXPECT_EQ(text, golden.line + "\n") << "row " << row;
    ++row;
  }
}

// Before setClock is called the stamp is time 0 and frame 0. 1/60 is 0.0166666... and rounds to
// 0.016667, while the summed time just below 3 comes out as 3.0. The time -1e-9 rounds to zero and
// must be written as 0.0, not -0.0. It also takes the clock back to frame 0, which the trace
// accepts.
TEST_F(HarnessTrace, StampsTheOwnersClockRoundedToMicroseconds) {
  const auto text = written("clock.jsonl", [](Trace& trace) {
    trace.death();
    trace.setClock(1.0 / 60, 1);
    trace.death();
    trace.setClock(2.9999999999999942, 180);  // 180 frames of 1/60 s, summed
    trace.death();
    trace.setClock(-1e-9, 0);
    trace.death();
  });
  EXPECT_EQ(text,
            "{\"t\":0.0,\"frame\":0,\"event\":\"death\"}\n"
            "{\"t\":0.016667,\"frame\":1,\"event\":\"death\"}\n"
            "{\"t\":3.0,\"frame\":180,\"event\":\"death\"}\n"
            "{\"t\":0.0,\"frame\":0,\"event\":\"death\"}\n");
}

// The times are sums of 1/60 and the time scale is 1/3, neither exact in binary, so unstable
// number formatting would show up as a difference between the files.
TEST_F(HarnessTrace, IdenticalCallsGiveByteIdenticalFiles) {
  const auto run = [](Trace& trace) {
    double t = 0;
    for (std::uint64_t frame = 0; frame < 500; ++frame, t += 1.0 / 60) {
      trace.setClock(t, frame);
      if (frame % 7 == 0) trace.sound("play", "Kesme", 0.1 * static_cast<double>(frame % 10));
      if (frame % 11 == 0) trace.state("A", "B");
      if (frame % 13 == 0) trace.timescale(1.0 / 3);
    }
  };
  const auto first = written("first.jsonl", run), second = written("second.jsonl", run);
  // Keeps two empty files from passing as identical. The loop writes 72 sounds, 46 states and 39
  // time scales, well above 1000 bytes.
  EXPECT_GT(first.size(), 1000u);
  EXPECT_EQ(first, second);
}

// Uses opened instead of written because the size has to be read while the trace is still alive. A
// line held back in a buffer would make the file too short. The 1 added is the newline.
TEST_F(HarnessTrace, LinesAreOnDiskAsSoonAsWritten) {
  const auto file = dir_ / "live.jsonl";
  auto trace = opened(file);
  trace.finish();
  EXPECT_EQ(std::filesystem::file_size(file), std::string(R"({"t":0.0,"frame":0,"event":"finish"})").size() + 1);
}

// Code that traces can call a Trace without asking whether tracing is on. Having no file does not
// count as a write error.
TEST_F(HarnessTrace, WithoutAFileEveryCallIsANoOp) {
  Trace trace;
  EXPECT_FALSE(trace.enabled());
  trace.setClock(1, 1);
  trace.scene("Oyun");
  trace.event("x", {{"k", 1}});
  EXPECT_FALSE(trace.writeError());
}

// The first path has missing parent folders, which open does not create, and the second is a
// folder itself. The reason after the colon is left out of the comparison, as it may differ
// between the two.
TEST_F(HarnessTrace, AnUnwritableFileIsAClearError) {
  for (const auto& file : {dir_ / "no" / "such" / "folder" / "t.jsonl", dir_}) {
    const auto result = Trace::open(file);
    const auto* error = std::get_if<Error>(&result);
    ASSERT_NE(error, nullptr) << file;
    EXPECT_EQ(error->kind, ErrorKind::TraceUnwritable);
    EXPECT_TRUE(error->message.starts_with("cannot write trace file '" + file.string() + "': ")) << error->message;
  }
}

// On Linux /dev/full can be opened, but writes to it fail as if the disk were full. The error
// therefore appears at the first log call instead of in open.
TEST_F(HarnessTrace, AFailedWriteIsReportedAndStopsTheTrace) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  auto trace = opened("/dev/full");
  trace.log("lost");
  // Fatal, because the next line dereferences the error.
  ASSERT_TRUE(trace.writeError());
  EXPECT_EQ(trace.writeError()->kind, ErrorKind::TraceUnwritable);
  EXPECT_FALSE(trace.enabled());
  trace.log("ignored");  // no crash, no second error
}

}  // namespace
}  // namespace engine::harness
