// The long soak: many random touch plays of every shipped level through the real game, headless.
// Each must end its attempt in a result panel at full speed (tests/e2e/soak_rules.h).
//
//   soak [--seeds N] [--first S] [--levels 1,2,...] [--jobs J]
//
// Prints one line per failing run, with the files to replay it, and a summary; exits 1 when any
// run failed.
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include "tests/e2e/soak_rules.h"

namespace fs = std::filesystem;

namespace {

// Quotes an argument for the shell. Nothing is special inside single quotes except the quote
// itself, so each one closes the string, adds an escaped quote and opens it again: it's becomes
// 'it'\''s'.
std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Waits for the program to end. Each call overwrites `output`, and -1 stands for a shell that did
// not exit normally.
int runQuietly(const std::string& program, const std::vector<std::string>& args, const fs::path& output) {
  std::string command = quoted(program);
  for (const auto& a : args) command += " " + quoted(a);
  command += " >" + quoted(output.string()) + " 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A missing file gives an empty list. With exceptions off, a malformed line, such as one cut short
// by a crash, becomes a discarded value instead of throwing in a worker thread.
std::vector<nlohmann::json> readTrace(const fs::path& file) {
  std::vector<nlohmann::json> events;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) events.push_back(nlohmann::json::parse(line, nullptr, false));
  }
  return events;
}

struct Job {
  int level;
  std::uint32_t seed;
};

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Random touch plays of every shipped level"};
  // hardware_concurrency may return 0 when the count is unknown.
  int seeds = 100, jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::uint32_t first = 1;
  std::vector<int> levels;
  app.add_option("--seeds", seeds, "runs per level");
  app.add_option("--first", first, "first seed");
  app.add_option("--levels", levels, "levels to play (default: every shipped level)")->delimiter(',');
  app.add_option("--jobs", jobs, "runs at once");
  CLI11_PARSE(app, argc, argv);
  if (levels.empty()) levels = soak::shippedLevels(KORVALEN_SOURCE_DIR "/content");

  std::vector<Job> work;
  for (int level : levels) {
    // Seeds are consecutive and the same for each level: --first 5 --seeds 3 plays 5, 6 and 7.
    for (int i = 0; i < seeds; ++i) work.push_back({level, first + static_cast<std::uint32_t>(i)});
  }
  const fs::path root = fs::temp_directory_path() / fmt::format("korvalen-soak-{}", ::getpid());
  std::atomic<size_t> next{0};
  std::atomic<int> failed{0}, lessons{0};
  std::mutex print;
  auto worker = [&] {
    // The atomic increment gives each index to exactly one worker; `work` is not changed once the
    // threads start.
    for (size_t i; (i = next++) < work.size();) {
      const Job& job = work[i];
      const fs::path dir = root / fmt::format("level{}-seed{}", job.level, job.seed);
      fs::create_directories(dir / "data");
      // The temporary stream closes at the end of the statement, so the script is on disk before
      // the game starts.
      std::ofstream(dir / "s.txt") << soak::touchScript(job.seed);
      const std::string data = (dir / "data").string();
      int code =
          runQuietly(KORVALEN_TOOLS, {"prefs", "--data-dir", data, "set", "BölümNo", "int", std::to_string(job.level)},
                     dir / "out.txt");
      if (code == 0)
        code = runQuietly(KORVALEN_GAME,
                          soak::gameArguments(data, (dir / "s.txt").string(), (dir / "t.jsonl").string(), job.seed),
                          dir / "out.txt");
      soak::Verdict v = soak::judge(readTrace(dir / "t.jsonl"));
      // A bad exit code overrides the verdict, even when the trace looks complete.
      if (code != 0) v = {false, fmt::format("exit code {}", code)};
      lessons += v.lesson;
      if (v.ok) {
        // Passing runs are deleted at once, so a long soak keeps only the failures on disk.
        fs::remove_all(dir);
        continue;
      }
      ++failed;
      std::lock_guard lock(print);
      fmt::print("level {} seed {}: {} (script, trace and output in {})\n", job.level, job.seed, v.why, dir.string());
    }
  };
  std::vector<std::thread> pool;
  for (int j = 0; j < std::max(1, jobs); ++j) pool.emplace_back(worker);
  // The workers use main's locals by reference, so all must finish before the totals are read.
  for (auto& t : pool) t.join();
  fmt::print("{} runs, {} failed, {} through the flip lesson\n", work.size(), failed.load(), lessons.load());
  if (failed == 0) fs::remove_all(root);
  return failed == 0 ? 0 : 1;
}
