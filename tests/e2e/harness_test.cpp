/*
 * Runs the built game and its tools as separate programs and judges them by exit code, printed
 * output, trace and the store left on disk. A test makes a RunFolder, passes paths inside it as
 * arguments, and reads the trace back with readTrace as JSON events. Two table-driven suites send
 * bad input and unusable stored levels through one test body each. Where a run should succeed, its
 * exit code is asserted before the trace is read, so a failed start shows the program's own
 * output. Runs that share a data folder also share its store, which the last test relies on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/store/store.h"

#include "run_helpers.h"

namespace e2e {
namespace {

// Each call names the same out.txt, so a test that plays twice in one folder should take the text
// from the returned Outcome and not from the file.
Outcome game(const RunFolder& f, std::vector<std::string> args) { return run(KORVALEN_GAME, args, f.path("out.txt")); }

TEST(Harness, HeadlessRunWritesATrace) {
  RunFolder f;
  const auto o = game(f, {"--headless", "--seconds", "3", "--data-dir", f.data().string(), "--trace",
                          f.path("t.jsonl").string(), "--clock", "2026-12-23T10:00:00"});
  ASSERT_EQ(o.exitCode, 0) << o.output;
  const auto events = readTrace(f.path("t.jsonl"));
  ASSERT_FALSE(events.empty());
  // The game may trace other events before a level starts, so the first level event is searched
  // for and not assumed to lead.
  const auto level = std::find_if(events.begin(), events.end(), [](const auto& e) { return e["event"] == "level"; });
  ASSERT_NE(level, events.end()) << "the first level starts";
  EXPECT_EQ((*level)["number"], 1);
  EXPECT_EQ((*level)["type"], "Normal");
  for (const auto& e : events) {
    EXPECT_TRUE(e.contains("t") && e.contains("frame") && e.contains("event")) << e.dump();
    // Times are floating point, so an event on the last instant may read slightly above 3.0; the
    // 1e-6 allows for that.
    EXPECT_LE(e["t"].get<double>(), 3.0 + 1e-6);
  }
}

// Each run gets its own data folder, because values stored by the first would change how the
// second starts. Seed, script and starting clock are equal, and the script also moves the clock
// and pauses, so those paths must repeat too. The traces are compared as whole text, so event
// order and number formatting count.
TEST(Harness, SameSeedAndScriptGiveIdenticalTraces) {
  RunFolder f;
  const auto script = f.write("s.txt", "0.5 touch down\n1.0 touch up\n1.2 clock +3600\n1.5 pause\n1.6 resume\n");
  std::string traces[2];
  for (int i = 0; i < 2; ++i) {
    const auto data = f.path("data" + std::to_string(i));
    fs::create_directories(data);
    const auto trace = f.path("t" + std::to_string(i) + ".jsonl");
    const auto o = game(f, {"--headless", "--seconds", "4", "--seed", "7", "--data-dir", data.string(), "--script",
                            script.string(), "--trace", trace.string(), "--clock", "2026-12-23T10:00:00"});
    ASSERT_EQ(o.exitCode, 0) << o.output;
    traces[i] = readText(trace);
  }
  // Two empty traces would be equal as well, so emptiness is ruled out first.
  EXPECT_FALSE(traces[0].empty());
  EXPECT_EQ(traces[0], traces[1]);
}

// One row of bad input. A null script writes no file while "" writes an empty one, which
// DataFolderUnderAFile needs: its data folder lies beneath s.txt, so s.txt must exist as a plain
// file.
struct BadInput {
  const char* name;
  std::vector<std::string> args;  // "{data}", "{dir}" are replaced
  const char* script;             // written to s.txt when set
  int exitCode;
  const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the struct's namespace;
// without it a failing row would be printed as raw bytes.
void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

class BadInputs : public ::testing::TestWithParam<BadInput> {};

// The content folder with a scene naming an unknown component is built for every row, though only
// rows that mention it in their arguments make use of it.
TEST_P(BadInputs, GiveAClearMessageAndANonZeroExit) {
  const auto& p = GetParam();
  RunFolder f;
  if (p.script) f.write("s.txt", p.script);
  fs::create_directories(f.path("content/prefabs"));
  fs::create_directories(f.path("content/scenes"));
  f.write("content/scenes/Bozuk.json", R"({"objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})");
  std::vector<std::string> args;
  for (auto a : p.args) {
    // The table is built before any folder exists, so paths are filled in here. Rows write
    // "{dir}s.txt" with no slash between, so f.path("") has to end in a separator. For example,
    // "{dir}s.txt/data" becomes the folder's path followed by "s.txt/data".
    for (auto [from, to] :
         {std::pair<std::string, std::string>{"{data}", f.data().string()}, {"{dir}", f.path("").string()}}) {
      // Only the first occurrence of each placeholder in an argument is replaced, so a row can't
      // use the same one twice in one argument.
      if (auto at = a.find(from); at != std::string::npos) a.replace(at, from.size(), to);
    }
    args.push_back(a);
  }
  const auto o = game(f, args);
  EXPECT_EQ(o.exitCode, p.exitCode) << o.output;
  EXPECT_NE(o.output.find(p.message), std::string::npos) << o.output;
  // The run must end through its own error handling and not through a crash that happens to print
  // the message first.
  EXPECT_EQ(o.output.find("Segmentation"), std::string::npos);
}

// Exit codes group the rows: 64 for a bad option or scene name, 65 for a bad script, 66 for broken
// content, 73 for a data folder or trace that can't be written. On Linux /dev/full refuses writes
// for lack of space and /dev/zero never ends, so only a size limit stops that read. Each clock
// jump is about 3169 years: from 2026 the first reaches about 5195, the second 8364, and the third
// would pass 9999, hence "s.txt:3". Row names become test names, so they must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputs,
    ::testing::Values(
        BadInput{"UnknownOption", {"--headless", "--speed", "2"}, nullptr, 64, "unknown option '--speed'"},
        BadInput{"BadScriptLine",
                 {"--headless", "--data-dir", "{data}", "--script", "{dir}s.txt"},
                 "0.5 touch down\n1 jump\n",
                 65,
                 "s.txt:2:"},
        BadInput{
            "UnwritableDataFolder", {"--headless", "--data-dir", "/proc/korvalen-nowhere"}, nullptr, 73, "data folder"},
        BadInput{"DataFolderUnderAFile",
                 {"--headless", "--data-dir", "{dir}s.txt/data", "--script", "{dir}s.txt"},
                 "",
                 73,
                 "cannot create data folder"},
        BadInput{"BrokenContent",
                 {"--headless", "--data-dir", "{data}", "--content", "{dir}content", "--scene", "Bozuk"},
                 nullptr,
                 66,
                 "unknown component type 'NoSuchThing'"},
        BadInput{"SceneGivenAsAPath",
                 {"--headless", "--data-dir", "{data}", "--content", "{dir}content", "--scene", "../prefabs/Kutu"},
                 nullptr,
                 64,
                 "is not a scene name"},
        BadInput{"SceneGivenAsAnOutsideFile",
                 {"--headless", "--data-dir", "{data}", "--scene", "{dir}content/scenes/Bozuk"},
                 nullptr,
                 64,
                 "is not a scene name"},
        BadInput{"TraceOnAFullDevice",
                 {"--headless", "--seconds", "1", "--data-dir", "{data}", "--trace", "/dev/full"},
                 nullptr,
                 73,
                 "cannot write trace file '/dev/full': No space left on device"},
        BadInput{"ScriptWithNoEnd",
                 {"--headless", "--data-dir", "{data}", "--script", "/dev/zero"},
                 nullptr,
                 65,
                 "longer than 16 MiB"},
        BadInput{"ClockPastItsRange",
                 {"--headless", "--data-dir", "{data}", "--clock", "2026-12-23T10:00:00", "--script", "{dir}s.txt"},
                 "0.1 clock +100000000000\n0.2 clock +100000000000\n0.3 clock +100000000000\n",
                 65,
                 "s.txt:3: clock +100000000000 runs the clock past the end of year 9999"}),
    [](const auto& info) { return std::string(info.param.name); });

// Both "new" and "deeper" are missing, so the game has to create parent folders too.
TEST(Harness, ADataFolderThatDoesNotExistIsCreated) {
  RunFolder f;
  const auto data = f.path("new/deeper");
  const auto o = game(f, {"--headless", "--seconds", "0.5", "--data-dir", data.string()});
  ASSERT_EQ(o.exitCode, 0) << o.output;
  EXPECT_TRUE(fs::exists(data / "prefs.sqlite"));
}

// A full disk, made by a file size limit on the run: SQLite cannot grow its log and the write fails
// (the clock's mark is written every 5 s, so the log grows even without play; shells count the limit
// in blocks of 512 or 1024 bytes, and the run is long enough for either).
TEST(Harness, AFailedStoreWriteEndsTheRunWithTheStoreAsItWas) {
  RunFolder f;
  const auto trace = f.path("t.jsonl");
  // Ignoring XFSZ makes a write past the limit return an error where the signal would kill the
  // process. Both the ignored signal and the limit survive exec, so they must be set before it. A
  // limit of 80 means 40960 or 81920 bytes, depending on the shell's block size.
  const std::string command = "trap '' XFSZ; ulimit -f 80; exec " + quote(KORVALEN_GAME) +
                              " --headless --seconds 120 --clock 2026-12-23T10:00:00 --data-dir " +
                              quote(f.data().string()) + " --trace " + quote(trace.string()) + " >" +
                              quote(f.path("out.txt").string()) + " 2>&1";
  // The paths are quoted inside the command and the command is quoted again for sh -c. std::system
  // returns a wait status, so WIFEXITED first tells an exit from a death by signal, and only then
  // is WEXITSTATUS meaningful.
  const int status = std::system(("sh -c " + quote(command)).c_str());
  ASSERT_TRUE(WIFEXITED(status)) << readText(f.path("out.txt"));
  EXPECT_EQ(WEXITSTATUS(status), 73) << readText(f.path("out.txt"));

  // Every write the trace saw was committed; nothing after the failure was.
  std::map<std::string, nlohmann::json> traced;
  // Stays true once the error event is met, so any store event later in the trace fails the check
  // below.
  bool failed = false;
  for (const auto& e : readTrace(trace)) {
    if (e["event"] == "error") {
      EXPECT_NE(e["text"].get<std::string>().find("the run ends with the store as it was"), std::string::npos)
          << e.dump();
      failed = true;
    }
    if (e["event"] != "store") continue;
    EXPECT_FALSE(failed) << "written after the failure: " << e.dump();
    // A later write to a key replaces the earlier one, leaving the final value for comparison with
    // the store.
    traced[e["key"]] = e["value"];
  }
  EXPECT_TRUE(failed);
  std::map<std::string, nlohmann::json> stored;
  for (const auto& [key, value] : engine::Store(f.data()).entries()) {
    if (key.starts_with("engine.")) continue;  // the host's own, never traced
    // Stored values are a variant; turning each into JSON lets numbers and text compare directly
    // with the traced ones.
    stored[key] = std::visit([](const auto& v) { return nlohmann::json(v); }, value);
  }
  // Two empty maps would match, so the run must have stored something before it failed.
  EXPECT_FALSE(stored.empty());
  EXPECT_EQ(stored, traced);
}

// A stored level that names no level file, or one past the last level, starts level 1.
struct StoredLevel {
  const char* name;
  std::string value;  // "int 7" or "text abc"
};

void PrintTo(const StoredLevel& c, std::ostream* os) { *os << c.name << " (" << c.value << ')'; }

class StoredLevels : public ::testing::TestWithParam<StoredLevel> {};

TEST_P(StoredLevels, StartTheFirstLevel) {
  RunFolder f;
  {
    // The store lives only in this block, so it is closed before the game opens the same folder.
    engine::Store store(f.data());
    const auto& kind = GetParam().value;
    // The prefix selects the stored type and is cut off: "int -5" stores the number -5, "text beş"
    // stores the text "beş".
    if (kind.starts_with("int ")) {
      store.setInt("BölümNo", std::stoi(kind.substr(4)));
    } else {
      store.setString("BölümNo", kind.substr(5));
    }
  }
  const auto trace = f.path("t.jsonl");
  const auto o = game(f, {"--headless", "--scene", "Oyun", "--seconds", "0.5", "--data-dir", f.data().string(),
                          "--trace", trace.string()});
  ASSERT_EQ(o.exitCode, 0) << o.output;
  const auto events = readTrace(trace);
  const auto level = std::find_if(events.begin(), events.end(), [](const auto& e) { return e["event"] == "level"; });
  ASSERT_NE(level, events.end()) << o.output;
  EXPECT_EQ((*level)["number"], 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredLevels,
                         ::testing::Values(StoredLevel{"Text", "text beş"}, StoredLevel{"Zero", "int 0"},
                                           StoredLevel{"Negative", "int -5"}, StoredLevel{"PastTheLast", "int 400"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Tools, PrefsSetGetListClear) {
  RunFolder f;
  // Puts the fixed arguments first, so {"get", "Altın"} runs as prefs --data-dir <folder> get
  // Altın. Each call is a new process, so a value read back must have reached the disk.
  const auto tool = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"prefs", "--data-dir", f.data().string()});
    return run(KORVALEN_TOOLS, args, f.path("out.txt"));
  };
  EXPECT_EQ(tool({"set", "Altın", "int", "250"}).exitCode, 0);
  EXPECT_EQ(tool({"set", "Ses", "text", "Açık"}).exitCode, 0);
  auto got = tool({"get", "Altın"});
  EXPECT_EQ(got.exitCode, 0);
  EXPECT_EQ(got.output, "250\n");
  auto list = tool({"list"});
  EXPECT_NE(list.output.find("Ses\tAçık"), std::string::npos) << list.output;
  EXPECT_EQ(tool({"clear"}).exitCode, 0);
  // A cleared key has to be reported as a failure, not printed as an empty or default value.
  EXPECT_NE(tool({"get", "Altın"}).exitCode, 0);
}

}  // namespace
}  // namespace e2e

namespace e2e {
namespace {

// The whole content tree is copied so that one level can be broken without touching the source
// tree.
TEST(LevelStart, ABrokenLevelFileStopsTheRunAndLeavesTheStoreAlone) {
  RunFolder f;
  const fs::path content = f.path("content");
  fs::copy(fs::path(KORVALEN_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
  f.write("content/Resources/BolumlerXML/Bolum1.xml", "<Bolum><BolumNesneleri/></Bolum>");
  // Both runs share one data folder and differ only in the trace name, so the second starts from
  // what the first stored.
  const auto args = [&](const char* trace) {
    return std::vector<std::string>{"--headless",          "--scene",         "Oyun",      "--seconds",      "1",
                                    "--data-dir",          f.data().string(), "--content", content.string(), "--trace",
                                    f.path(trace).string()};
  };
  auto o = run(KORVALEN_GAME, args("t1.jsonl"), f.path("out.txt"));
  EXPECT_EQ(o.exitCode, 66) << o.output;
  const auto events = readTrace(f.path("t1.jsonl"));
  const auto error = std::find_if(events.begin(), events.end(), [](const auto& e) { return e["event"] == "error"; });
  ASSERT_NE(error, events.end());
  EXPECT_NE((*error)["text"].get<std::string>().find("BolumlerXML/Bolum1"), std::string::npos) << (*error)["text"];
  // The failure has to come before the level is announced, so the trace must not hold a level
  // event at all.
  EXPECT_TRUE(std::none_of(events.begin(), events.end(), [](const auto& e) { return e["event"] == "level"; }));
  // A second attempt writes nothing new: the first-run values are already there and nothing else changed.
  o = run(KORVALEN_GAME, args("t2.jsonl"), f.path("out.txt"));
  EXPECT_EQ(o.exitCode, 66);
  for (const auto& e : readTrace(f.path("t2.jsonl"))) EXPECT_NE(e["event"], "store") << e.dump();
}

}  // namespace
}  // namespace e2e
