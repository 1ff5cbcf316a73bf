/*
 * Runs the level subcommands, from the words of the command line to the exit code. Each handler
 * sorts its words with readWords and checks them before any play starts. Solving and rating hand
 * their plays to a trial runner, watching plays in this process, and replaying starts the game
 * program through the shell and reads the trace it leaves. Solving borrows that replay step to
 * confirm a script before writing it among the content's solutions, which replay and difficulty
 * read later. Difficulty also takes the play count from the header text that solving wrote, so the
 * wording of that header is shared state.
 */
#include "apps/korvalen-tools/solve_command.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "apps/korvalen-tools/solver/headless_play.h"
#include "apps/korvalen-tools/solver/play_content.h"
#include "apps/korvalen-tools/solver/search.h"
#include "apps/korvalen-tools/solver/touches.h"
#include "apps/korvalen-tools/solver/trials.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "game/common/bolum_turleri.h"
#include "game/player/oyuncu.h"
#include "game/world/boss_canavar.h"
#include "game/world/olum.h"

namespace {

namespace fs = std::filesystem;
using solver::Touch;

constexpr int exitFailed = 1;
constexpr int exitUsage = 2;

constexpr std::string_view usage =
    "usage: korvalen-tools level solve FILE|N... | --all [--content DIR] [--out SCRIPT] [--jobs J] [--budget PLAYS]\n"
    "                                 [--seed S] [--unsolved FILE] [--game PROGRAM] [--quiet]\n"
    "       korvalen-tools level replay N... | --all [--content DIR] [--game PROGRAM] [--jobs J]\n"
    "       korvalen-tools level difficulty [--content DIR] [--rhythms R] [--jobs J] [--csv FILE] [--chart FILE]\n"
    "       korvalen-tools level watch N SCRIPT [--content DIR] [--every FRAMES] [--near UNITS]\n";

// Returns the usage exit code so that a handler can report and leave in one return statement.
int usageError(std::ostream& err, std::string_view message) {
  err << "level: " << message << "\n" << usage;
  return exitUsage;
}

// A file that cannot be opened reads as an empty string and not as an error, so a caller that has
// to tell missing from empty must test the path itself, as replayOne does.
std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// hardware_concurrency may answer 0 when the count is unknown; the max keeps at least one job.
int defaultJobs() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

// The words of a command line: options with a value, flags, and the rest in order.
struct Words {
  std::vector<std::string> positional;
  std::vector<std::pair<std::string, std::string>> options;
  std::vector<std::string> flags;

  // The first match wins, so with `--jobs 2 --jobs 4` the answer is 2.
  std::optional<std::string> option(std::string_view name) const {
    for (const auto& [key, value] : options) {
      if (key == name) return value;
    }
    return std::nullopt;
  }
  bool flag(std::string_view name) const { return std::find(flags.begin(), flags.end(), name) != flags.end(); }
};

// A word in `valued` takes the next word as its value whatever that looks like: in `--out --quiet`
// the value is "--quiet". On a bad word the message is printed, `code` gets the exit code and
// nothing is returned; on success `code` is left alone, so callers read it only after an empty
// result.
std::optional<Words> readWords(std::span<const std::string_view> args, std::initializer_list<std::string_view> valued,
                               std::initializer_list<std::string_view> flags, std::ostream& err, int& code) {
  Words w;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    if (std::find(valued.begin(), valued.end(), a) != valued.end()) {
      if (i + 1 == args.size()) {
        code = usageError(err, fmt::format("{} needs a value", a));
        return std::nullopt;
      }
      w.options.emplace_back(a, args[++i]);
    } else if (std::find(flags.begin(), flags.end(), a) != flags.end()) {
      w.flags.emplace_back(a);
    } else if (a.starts_with("--")) {
      code = usageError(err, fmt::format("unknown option {}", a));
      return std::nullopt;
    } else {
      // Words with a single dash land here too. As a level, "-5" is then refused by solve, replay
      // and watch for being below 1.
      w.positional.emplace_back(a);
    }
  }
  return w;
}

// stoi stops at the first character that is no digit, so the count of characters used is compared
// with the length: "12x" uses 2 of 3 and is refused. Text without digits and numbers too large for
// an int throw, and also give nothing. A leading sign or blank is accepted, which leaves range
// checks to the callers.
std::optional<int> wholeNumber(const std::string& text) {
  try {
    size_t used = 0;
    const int n = std::stoi(text, &used);
    if (used == text.size()) return n;
  } catch (const std::exception&) {}
  return std::nullopt;
}

// The numbers of a content folder's level files, in order.
std::vector<int> levelFiles(const fs::path& content) {
  std::vector<int> levels;
  const fs::path dir = content / "Resources/BolumlerXML";
  // A content folder without level files gives an empty list, where iterating over a missing
  // folder would throw.
  if (!fs::is_directory(dir)) return levels;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (auto n = solver::levelNumberOf(entry.path())) levels.push_back(*n);
  }
  // Directory iteration has no fixed order; sorting keeps the order of work and of the reports the
  // same from run to run.
  std::sort(levels.begin(), levels.end());
  return levels;
}

// Solve writes here when no --out is given, and replay and difficulty read from here, so the three
// agree on the place through this function.
fs::path solutionFile(const fs::path& content, int level) {
  return content / "Resources/Cozumler" / fmt::format("Bolum{}.txt", level);
}

// The type follows from the level number alone; the level file is not opened.
std::string typeOf(int level) { return std::string(game::adi(game::standartBolumTuru(level))); }

// playsOf later searches this text for the first number followed by " plays", so the second line
// must keep that wording and the first must not gain such a phrase. The counts come from the
// report passed in, which belongs to the search run with `seed`, not to earlier attempts.
std::vector<std::string> solutionHeader(int level, const solver::SearchReport& r, std::uint64_t seed) {
  return {fmt::format("Bolum{} ({}), finished by touch alone. Played as: korvalen --headless --seed {} --clock {} "
                      "--script Bolum{}.txt, the store holding BölümNo {}",
                      level, typeOf(level), solver::kSeed, solver::kClock, level, level),
          fmt::format("found by korvalen-tools level solve, search seed {}: {} plays, {} frames; the win panel "
                      "opens at {:.2f} s",
                      seed, r.plays, r.frames, r.result.end)};
}

// The text goes to a ".part" file beside the target and is then renamed over it, so a reader finds
// the old file or the whole new one, never a half-written one. Returns false when the writing or
// the rename fails.
bool writeFile(const fs::path& file, const std::string& text) {
  std::error_code ec;
  // A bare file name has an empty parent, which cannot be created. An error here is not reported
  // by itself: it shows when the file below fails to open.
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  const fs::path part = file.string() + ".part";
  {
    std::ofstream out(part, std::ios::binary);
    out << text;
    // The flush also reports an open that failed, because the stream is then already in a failed
    // state. The enclosing block closes the file before it is renamed.
    if (!out.flush()) return false;
  }
  fs::rename(part, file, ec);
  return !ec;
}

std::string numbers(const std::vector<int>& levels) {
  std::string list;
  for (int n : levels) list += fmt::format("{}\n", n);
  return list;
}

// --- replay ------------------------------------------------------------------------------------

struct Replayed {
  // When `won` is false, `why` holds the reason that is printed; after a win it is empty.
  bool won = false;
  std::string why;
};

// Makes one shell word of any path. Nothing is special to the shell inside single quotes except
// the quote itself, so each one closes the quoting, adds an escaped quote and opens it again: it's
// becomes 'it'\''s'.
std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Plays one solution in the game program and reads its trace.
// The game program of the same build: build/apps/korvalen/korvalen beside build/apps/korvalen-tools.
fs::path gameBeside() {
  // The link names the running program, and going up two folders leads to the one that holds both
  // programs: /b/apps/korvalen-tools/korvalen-tools gives /b/apps/korvalen/korvalen. When the link
  // cannot be read the path is empty, which is no regular file: solve then skips its check and
  // replay asks for --game.
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self.parent_path().parent_path() / "korvalen/korvalen";
}

// The store, the trace and the game's output are written under `work`, so two runs at the same
// time need different folders, and the caller removes the folder afterwards. The trace is read in
// order and the first result panel to become visible decides; what follows it is not read.
Replayed replayOne(const fs::path& game, const fs::path& content, const fs::path& solution, int level,
                   const fs::path& work) {
  Replayed r;
  const std::string script = readText(solution);
  const auto touches = solver::readTouches(script);
  // Tested before the parsed touches, because a missing file has been read as empty text and would
  // otherwise be reported as a bad script.
  if (!fs::is_regular_file(solution)) {
    r.why = "no solution " + solution.string();
    return r;
  }
  if (!touches || touches->empty()) {
    r.why = "the solution is not a script of touches";
    return r;
  }
  fs::create_directories(work / "data");
  {
    // The level to play is handed over through the store. The block destroys this store object
    // before the game starts, so the two processes do not have the folder open together.
    engine::Store store(work / "data");
    store.setInt("BölümNo", level);
  }
  // Stays in scope until the function returns, since the command below points the game at its
  // folder.
  const solver::PlayContent play(content, level);
  // The touches are known not to be empty here. The play runs 12 s past the last lift, so a last
  // touch that ends at 30.5 s gives `--seconds 42.500`.
  const double seconds = touches->back().up + 12;
  const std::string command = fmt::format(
      "{} --headless --seed {} --clock {} --seconds {:.3f} --data-dir {} --content {} --script {} "
      "--trace {} >{} 2>&1",
      quoted(game.string()), solver::kSeed, solver::kClock, seconds, quoted((work / "data").string()),
      quoted(play.dir().string()), quoted(solution.string()), quoted((work / "t.jsonl").string()),
      quoted((work / "out.txt").string()));
  const int status = std::system(command.c_str());
  // system() returns a wait status, not an exit code. A run that did not exit normally has no code
  // and becomes -1, which the next test treats as a failure like any other code but 0.
  const int exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (exit != 0) {
    r.why = fmt::format("the game exited with {}: {}", exit, readText(work / "out.txt"));
    return r;
  }
  std::ifstream trace(work / "t.jsonl");
  int levels = 0;
  for (std::string line; std::getline(trace, line);) {
    // The last argument turns exceptions off: a line that is not valid JSON, such as one cut
    // short, comes back as discarded and is skipped.
    const auto e = nlohmann::json::parse(line, nullptr, false);
    if (e.is_discarded()) continue;
    if (e.value("event", "") == "level") {
      // Starts are counted so that the win below can be tied to a single start. A start of another
      // level ends the check at once, as the script would then prove nothing about this one.
      ++levels;
      if (e.value("number", 0) != level) {
        r.why = fmt::format("the game played level {}", e.value("number", 0));
        return r;
      }
    }
    if (e.value("event", "") != "ui" || e.value("visible", false) != true) continue;
    if (e.value("name", "") == "kaybetmePaneli") {
      r.why = fmt::format("lost at {:.2f} s", e.value("t", 0.0));
      return r;
    }
    if (e.value("name", "") == "kazanmaPaneli") {
      // Exactly one start must come before the win panel. If the level began twice, `levels` is 2
      // and the win is refused, because it was not reached by one run of the script from the
      // start.
      r.won = levels == 1;
      if (!r.won) r.why = "the level did not start once";
      return r;
    }
  }
  // Also reached when the game left no trace, since reading then ends before the first line.
  r.why = fmt::format("no result panel within {:.1f} s", seconds);
  return r;
}

// --- solve -------------------------------------------------------------------------------------

int solveCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  int code = 0;
  const auto w = readWords(args, {"--content", "--out", "--jobs", "--budget", "--seed", "--unsolved", "--game"},
                           {"--all", "--quiet"}, err, code);
  if (!w) return code;
  const fs::path content = w->option("--content").value_or(solver::defaultContent().string());
  if (!fs::is_directory(content)) return usageError(err, fmt::format("no content folder {}", content.string()));
  solver::SearchSettings settings;
  int jobs = defaultJobs();
  // Each option name is paired with the address of its setting, so both go through the same check,
  // and a setting whose option is absent keeps its default.
  for (auto [name, target] : {std::pair{"--jobs", &jobs}, std::pair{"--budget", &settings.budget}}) {
    if (auto v = w->option(name)) {
      auto n = wholeNumber(*v);
      if (!n || *n < 1) return usageError(err, fmt::format("{} needs a whole number above 0", name));
      *target = *n;
    }
  }
  if (auto v = w->option("--seed")) {
    auto n = wholeNumber(*v);
    // Unlike the numbers above, a seed may be 0.
    if (!n || *n < 0) return usageError(err, "--seed needs a whole number");
    settings.seed = static_cast<std::uint64_t>(*n);
  }

  // What to solve: level numbers of the content, or one level file from anywhere.
  std::vector<int> levels;
  std::optional<fs::path> file;
  if (w->flag("--all")) {
    if (!w->positional.empty()) return usageError(err, "solve --all takes no levels");
    levels = levelFiles(content);
  } else {
    for (const auto& p : w->positional) {
      if (auto n = wholeNumber(p)) {
        if (*n < 1) return usageError(err, fmt::format("no level {}", p));
        levels.push_back(*n);
      } else if (!file && levels.empty() && w->positional.size() == 1) {
        // A word that is no number is taken as a file only when it is the sole positional word, so
        // `solve 3 Bolum4.xml` ends in the usage error below. Because numbers are tried first, a
        // file whose whole name is a number cannot be given this way.
        file = fs::path(p);
        auto n = solver::levelNumberOf(*file);
        if (!n) return usageError(err, fmt::format("{} is not named Bolum<N>.xml", p));
        if (!fs::is_regular_file(*file)) {
          err << fmt::format("level: no level file {}\n", p);
          return exitFailed;
        }
        levels.push_back(*n);
      } else {
        return usageError(err, fmt::format("'{}' is not a level number", p));
      }
    }
  }
  if (levels.empty()) return usageError(err, "solve needs a level FILE, level numbers or --all");
  // With several levels, each script would replace the one before it in the same file.
  if (w->option("--out") && levels.size() != 1) return usageError(err, "--out takes one level");
  // The files are looked for before the first search, so a mistyped number does not end a long run
  // halfway. A file given by path was tested when it was read from the words.
  for (int n : levels) {
    if (!file && !fs::is_regular_file(content / "Resources/BolumlerXML" / fmt::format("Bolum{}.xml", n))) {
      err << fmt::format("level: no level file Bolum{}.xml in {}\n", n, content.string());
      return exitFailed;
    }
  }

  // The list is known not to be empty here, so the iterator can be dereferenced. Numbers from the
  // command line may come in any order, hence the search for the largest.
  const int highest = *std::max_element(levels.begin(), levels.end());
  // The optional lets the branch choose the constructor while the object still lives to the end of
  // the function; the runner and each check below use its folder.
  std::optional<solver::PlayContent> play;
  if (file) {
    play.emplace(content, *file, highest);
  } else {
    play.emplace(content, highest);
  }
  // One runner serves the levels one after another, so `jobs` sets how much runs at once within a
  // level's search and not how many levels do. It is held to 64 here whatever --jobs says.
  const auto runner = solver::makeTrialRunner(play->dir(), std::min(jobs, 64));
  const bool quiet = w->flag("--quiet");
  // settings.seed changes with each attempt. Starting again from this copy makes a level's seeds
  // independent of the levels solved before it.
  const std::uint64_t firstSeed = settings.seed;
  const fs::path game = w->option("--game").value_or(gameBeside().string());
  std::vector<int> unsolved;
  const auto started = std::chrono::steady_clock::now();
  for (int level : levels) {
    settings.level = level;
    const auto levelStarted = std::chrono::steady_clock::now();
    solver::SearchReport report;
    std::string refused;
    // A script is kept only once the game itself wins with it; a game that crashes on it, or
    // plays it otherwise, sends the search on with the next seed.
    for (int attempt = 0; attempt < 3; ++attempt) {
      // With `--seed 7` the attempts use 7, 8 and 9. Each one is a new search whose report
      // replaces the last one completely.
      settings.seed = firstSeed + static_cast<std::uint64_t>(attempt);
      report = solver::solve(*runner, settings, [&](std::string_view line) {
        if (!quiet) out << fmt::format("Bolum{}: {}\n", level, line) << std::flush;
      });
      // Two cases leave the loop here: a search that found nothing, which is not repeated with
      // another seed, and a missing game program, in which case the script is accepted without the
      // check.
      if (!report.solved || !fs::is_regular_file(game)) break;
      // The process id keeps runs of this tool that go on side by side out of each other's
      // folders. writeFile creates the folder along with the script.
      const fs::path work = fs::temp_directory_path() / fmt::format("korvalen-check-{}-{}", ::getpid(), level);
      writeFile(work / "script.txt", solver::scriptText(report.touches));
      const Replayed check = replayOne(game, play->dir(), work / "script.txt", level, work);
      std::error_code ignored;
      fs::remove_all(work, ignored);
      if (check.won) break;
      refused = check.why;
      err << fmt::format("Bolum{}: the game does not win with the script found with seed {}: {}\n", level,
                         settings.seed, check.why);
      // Marks the report as unsolved in case this was the last attempt. After an earlier one the
      // next search overwrites both values.
      report.solved = false;
      report.why = "the game does not win with the scripts found: " + refused;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - levelStarted).count();
    // Crashes are reported for solved levels too, since a search can meet them on its way to a
    // script that wins.
    if (report.crashes > 0) {
      err << fmt::format("Bolum{}: the game crashed in {} plays; the first: {}\n", level, report.crashes, report.crash);
    }
    if (!report.solved) {
      unsolved.push_back(level);
      // Kept up to date as the levels go, for whoever mends them meanwhile.
      if (auto v = w->option("--unsolved")) writeFile(*v, numbers(unsolved));
      err << fmt::format("Bolum{}: unsolved: {} ({} plays, {:.1f} s)\n", level, report.why, report.plays, seconds);
      continue;
    }
    const fs::path to = w->option("--out") ? fs::path(*w->option("--out")) : solutionFile(content, level);
    // Unlike an unsolved level, which is noted and passed over, a failed write ends the run and
    // leaves the remaining levels unsearched.
    if (!writeFile(to, solver::scriptText(report.touches, solutionHeader(level, report, settings.seed)))) {
      err << fmt::format("level: cannot write {}\n", to.string());
      return exitFailed;
    }
    out << fmt::format(
               "Bolum{}: solved in {} plays ({} frames, {:.1f} s): {} touches, the win panel at {:.2f} s; "
               "wrote {}\n",
               level, report.plays, report.frames, seconds, report.touches.size(), report.result.end, to.string())
        << std::flush;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // Written once more after the loop so that the file is replaced even when no level failed: it is
  // then empty, and no list from an earlier run stays behind.
  if (auto v = w->option("--unsolved")) writeFile(*v, numbers(unsolved));
  if (levels.size() > 1) {
    out << fmt::format("{} levels, {} solved, {} unsolved, {:.1f} s on {} worker{}\n", levels.size(),
                       levels.size() - unsolved.size(), unsolved.size(), seconds, runner->workers(),
                       runner->workers() == 1 ? "" : "s");
  }
  return unsolved.empty() ? 0 : exitFailed;
}

int replayCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  int code = 0;
  const auto w = readWords(args, {"--content", "--game", "--jobs"}, {"--all"}, err, code);
  if (!w) return code;
  const fs::path content = w->option("--content").value_or(solver::defaultContent().string());
  if (!fs::is_directory(content)) return usageError(err, fmt::format("no content folder {}", content.string()));
  const fs::path game = w->option("--game").value_or(gameBeside().string());
  // The game program is required here, whereas solve goes on without it and only loses its check.
  if (!fs::is_regular_file(game)) return usageError(err, fmt::format("no game program {} (use --game)", game.string()));
  int jobs = defaultJobs();
  if (auto v = w->option("--jobs")) {
    auto n = wholeNumber(*v);
    if (!n || *n < 1) return usageError(err, "--jobs needs a whole number above 0");
    jobs = *n;
  }
  std::vector<int> levels;
  if (w->flag("--all")) {
    if (!w->positional.empty()) return usageError(err, "replay --all takes no levels");
    // Every shipped level, and any other level file that has a solution.
    const int end = solver::endOfLevels(content);
    // Levels below `end` are queued even without a solution, so that a missing one is reported as
    // not won. With `end` at 61, level 60 is always queued and level 61 only when its solution
    // file exists. When `end` is not above 0, the solution file alone decides.
    for (int n : levelFiles(content)) {
      if ((end > 0 && n < end) || fs::is_regular_file(solutionFile(content, n))) levels.push_back(n);
    }
  } else {
    for (const auto& p : w->positional) {
      auto n = wholeNumber(p);
      if (!n || *n < 1) return usageError(err, fmt::format("'{}' is not a level number", p));
      levels.push_back(*n);
    }
  }
  if (levels.empty()) return usageError(err, "replay needs level numbers or --all");

  // mkdtemp replaces the X characters in place, so it needs a string it can write to; afterwards
  // `pattern` holds the real path.
  std::string pattern = (fs::temp_directory_path() / "korvalen-replay-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    err << "level: cannot make a work folder\n";
    return exitFailed;
  }
  const fs::path root = pattern;
  // Sized before the threads start, and each thread writes only the elements whose index it drew,
  // so the results need no lock.
  std::vector<Replayed> results(levels.size());
  std::atomic<size_t> next{0};
  const auto started = std::chrono::steady_clock::now();
  auto worker = [&] {
    // The atomic increment hands each index to one thread. With 3 levels and 2 threads the draws
    // are 0, 1 and 2; the next two, 3 and 4, are past the end and stop a thread each.
    for (size_t i; (i = next++) < levels.size();) {
      // An exception that left a thread's function would end the whole program, so it becomes the
      // reason for this level and the thread goes on to the next.
      try {
        results[i] =
            replayOne(game, content, solutionFile(content, levels[i]), levels[i], root / std::to_string(levels[i]));
      } catch (const std::exception& e) {
        results[i].why = e.what();
      }
    }
  };
  std::vector<std::thread> pool;
  for (int j = 0; j < std::min<int>(jobs, static_cast<int>(levels.size())); ++j) pool.emplace_back(worker);
  for (auto& t : pool) t.join();
  std::error_code ignored;
  fs::remove_all(root, ignored);
  int failed = 0;
  // Read only after the threads are joined, and in the order of `levels`, so the report does not
  // depend on which play finished first.
  for (size_t i = 0; i < levels.size(); ++i) {
    if (results[i].won) {
      out << fmt::format("Bolum{}: won\n", levels[i]);
    } else {
      ++failed;
      err << fmt::format("Bolum{}: not won: {}\n", levels[i], results[i].why);
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  out << fmt::format("{} solutions replayed in the game, {} won, {} failed, {:.1f} s\n", levels.size(),
                     levels.size() - failed, failed, seconds);
  return failed == 0 ? 0 : exitFailed;
}

// --- difficulty --------------------------------------------------------------------------------

// Seconds a random rhythm is played before it counts as not finishing.
constexpr double kRhythmSeconds = 150;

// Takes the first number followed by " plays": "search seed 1: 345 plays" gives 345. A solution
// without such a phrase gives nothing, and its column then stays blank in the CSV and shows a dash
// in the chart.
std::optional<int> playsOf(const std::string& solution) {
  static const std::regex plays(R"((\d+) plays)");
  std::smatch m;
  if (!std::regex_search(solution, m, plays)) return std::nullopt;
  return std::stoi(m[1].str());
}

int difficultyCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  int code = 0;
  const auto w = readWords(args, {"--content", "--rhythms", "--jobs", "--csv", "--chart"}, {}, err, code);
  if (!w) return code;
  if (!w->positional.empty()) return usageError(err, "difficulty takes no levels");
  const fs::path content = w->option("--content").value_or(solver::defaultContent().string());
  if (!fs::is_directory(content)) return usageError(err, fmt::format("no content folder {}", content.string()));
  int rhythms = 40, jobs = defaultJobs();
  for (auto [name, target] : {std::pair{"--rhythms", &rhythms}, std::pair{"--jobs", &jobs}}) {
    if (auto v = w->option(name)) {
      auto n = wholeNumber(*v);
      if (!n || *n < 1) return usageError(err, fmt::format("{} needs a whole number above 0", name));
      *target = *n;
    }
  }
  const int end = solver::endOfLevels(content);
  std::vector<int> levels;
  for (int n : levelFiles(content)) {
    // When no end of the levels is known, each level file found is rated.
    if (end <= 0 || n < end) levels.push_back(n);
  }
  if (levels.empty()) {
    err << "level: no shipped levels in " << content.string() << "\n";
    return exitFailed;
  }
  const auto runner = solver::makeTrialRunner(content, jobs);
  // The order of this list is how results are found again. Rhythm i of the level at index l sits
  // at l * rhythms + i, and the solutions follow after all rhythms: with 3 levels and 40 rhythms,
  // rhythm 5 of the second level is at 45 and the first solution at 120.
  std::vector<solver::Trial> trials;
  for (int level : levels) {
    for (int i = 0; i < rhythms; ++i) {
      // The arguments depend on i and not on the level, so the levels are rated with the same set
      // of rhythms and their shares can be compared.
      trials.push_back(
          {level, solver::randomRhythm(static_cast<std::uint32_t>(i + 1), kRhythmSeconds), kRhythmSeconds});
    }
  }
  // Each level's solution too: how far it goes is the length of the course.
  std::vector<std::optional<std::vector<Touch>>> solutions;
  for (int level : levels) {
    // One entry is added for each level, even when its file is missing or unreadable as touches,
    // so that solutions[l] belongs to levels[l].
    solutions.push_back(solver::readTouches(readText(solutionFile(content, level))));
    if (solutions.back() && !solutions.back()->empty())
      trials.push_back({level, *solutions.back(), solutions.back()->back().up + 12});
  }
  const auto results = runner->run(trials);
  // Moves on only for levels that have touches. The condition that advances it in the loop must
  // stay the same as the one that added the trial above, or later levels would read another
  // level's course.
  size_t solutionResult = levels.size() * static_cast<size_t>(rhythms);
  std::string csv = "level,type,rhythms,won,share,mean_course_share,solver_plays,solution_seconds\n";
  std::string chart = fmt::format(
      "Share of {} random rhythms (mostly short taps, now and then a long hold) that finish each shipped level,\n"
      "the mean share of the course they cross before they fall or are caught (normal levels), and the plays\n"
      "the solver needed to find its solution. # = 5 % of rhythms finishing.\n\n",
      rhythms);
  for (size_t l = 0; l < levels.size(); ++l) {
    int won = 0;
    double course = 0, crossed = 0;
    const bool solved = solutions[l] && !solutions[l]->empty();
    if (solved) course = results[solutionResult++].ground;
    for (int i = 0; i < rhythms; ++i) {
      const auto& r = results[l * static_cast<size_t>(rhythms) + static_cast<size_t>(i)];
      // One broken play ends the command, since it says nothing about the level and would distort
      // the share. Any other outcome but a win counts as not finishing.
      if (r.outcome == solver::Outcome::Broken) {
        err << fmt::format("Bolum{}: a play broke: {}\n", levels[l], r.message);
        return exitFailed;
      }
      won += r.outcome == solver::Outcome::Won;
      // A win counts as the whole course. Otherwise ground 30 on a course of 120 adds 0.25, and
      // the clamp keeps a play that ended behind the start or past the solution's last ground
      // between 0 and 1. Without a known course nothing is added, which also avoids a division by
      // zero.
      if (course > 0) crossed += r.outcome == solver::Outcome::Won ? 1.0 : std::clamp(r.ground / course, 0.0, 1.0);
    }
    const bool normal = typeOf(levels[l]) == "Normal" && course > 0;
    const std::string meanCrossed = normal ? fmt::format("{:.3f}", crossed / rhythms) : "";
    const std::string solution = readText(solutionFile(content, levels[l]));
    const auto plays = playsOf(solution);
    const auto& touches = solutions[l];
    const double share = static_cast<double>(won) / rhythms;
    const std::string length = touches && !touches->empty() ? fmt::format("{:.1f}", touches->back().up) : "";
    csv += fmt::format("{},{},{},{},{:.3f},{},{},{}\n", levels[l], typeOf(levels[l]), rhythms, won, share, meanCrossed,
                       plays ? std::to_string(*plays) : "", length);
    // Twenty marks stand for the full share, rounded to the nearest: 18 wins in 50 give 7.2 and so
    // 7 marks, while 1 win in 50 gives 0.4 and draws none. The percentage beside the bar still
    // shows it.
    const int bar = static_cast<int>(std::lround(share * 20));
    chart += fmt::format("{:>4} {:<6} |{:<20}| {:>5.1f} %  course crossed {:>5}  solver plays {:>6}\n", levels[l],
                         typeOf(levels[l]), std::string(static_cast<size_t>(bar), '#'), share * 100,
                         normal ? fmt::format("{:.0f} %", 100 * crossed / rhythms) : "-",
                         plays ? std::to_string(*plays) : "-");
  }
  // Without --csv and --chart both texts go to `out`, the CSV first.
  if (auto v = w->option("--csv")) {
    if (!writeFile(*v, csv)) {
      err << "level: cannot write " << *v << "\n";
      return exitFailed;
    }
  } else {
    out << csv;
  }
  if (auto v = w->option("--chart")) {
    if (!writeFile(*v, chart)) {
      err << "level: cannot write " << *v << "\n";
      return exitFailed;
    }
  } else {
    out << chart;
  }
  return 0;
}

// --- watch -------------------------------------------------------------------------------------

// Plays a script of touches on one level in this process and prints, every few frames, where the
// chef is and in what state, and the death zones near him: how a play goes wrong.
int watchCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  int code = 0;
  const auto w = readWords(args, {"--content", "--every", "--near"}, {}, err, code);
  if (!w) return code;
  if (w->positional.size() != 2) return usageError(err, "watch needs a level number and a script");
  const auto level = wholeNumber(w->positional[0]);
  if (!level || *level < 1) return usageError(err, fmt::format("no level {}", w->positional[0]));
  const fs::path content = w->option("--content").value_or(solver::defaultContent().string());
  const auto touches = solver::readTouches(readText(w->positional[1]));
  // Unlike replay, an empty list of touches is accepted: the level is then watched for 10 s
  // without input.
  if (!touches) return usageError(err, fmt::format("{} is not a script of touches", w->positional[1]));
  int every = 6;
  // Text that is no number falls back to 6, and the max raises 0 or less to 1, because the watch
  // divides by this value.
  if (auto v = w->option("--every")) every = std::max(1, wholeNumber(*v).value_or(6));
  float near = 8;
  if (auto v = w->option("--near")) near = static_cast<float>(wholeNumber(*v).value_or(8));
  const solver::PlayContent play(content, *level);
  solver::HeadlessGame game(play.dir());
  solver::PlayRequest request;
  request.level = *level;
  request.touches = *touches;
  request.until = (touches->empty() ? 0.0 : touches->back().up) + 10;
  // So large that landing after the last touch never shortens the play; the watch runs to `until`
  // unless the game ends it sooner.
  request.settleMargin = 1e9;
  int frame = 0;
  const solver::PlayWatch watch = [&](double now, engine::World& world) {
    // The count goes up on each call, printed or not, so the default prints frames 0, 6, 12 and so
    // on.
    if (frame++ % every != 0) return;
    const game::Oyuncu* chef = world.findObjectOfType<game::Oyuncu>();
    if (!chef) return;
    const glm::vec3 p = chef->gameObject().position();
    std::string line = fmt::format("{:7.3f} {:<12} x {:7.2f} y {:6.2f} knife {}", now, game::adi(chef->durum), p.x, p.y,
                                   chef->aktifBicak ? "yes" : "no");
    if (const game::BossCanavar* boss = world.findObjectOfType<game::BossCanavar>()) {
      line += fmt::format("  monster x {:.1f} lives {} {}", boss->gameObject().position().x, boss->kalanCanAdedi,
                          boss->showbitti ? "chasing" : "show");
    }
    for (const game::Olum* zone : world.findObjectsOfType<game::Olum>()) {
      const glm::vec3 z = zone->gameObject().position();
      // The distance covers all three axes while only x and y are printed, so a zone set apart in
      // depth can be left out although its printed place looks close.
      if (glm::distance(z, p) < near) line += fmt::format("  {} ({:.1f}, {:.1f})", zone->gameObject().name(), z.x, z.y);
    }
    out << line << "\n";
  };
  const solver::PlayResult r = game.play(request, watch);
  out << fmt::format("{} at {:.2f} s, ground {:.1f}, reach {:.1f}, boss hits {} {}\n", solver::outcomeName(r.outcome),
                     r.end, r.ground, r.reach, r.bossHits, r.message);
  // The outcome is only printed: a lost or broken play also returns 0.
  return 0;
}

int workerCommand(std::span<const std::string_view> args, std::ostream& err) {
  if (args.size() != 2 || args[0] != "--content") return usageError(err, "solve-worker takes --content DIR");
  // Answers go to a copy of standard output; anything else the game prints goes to standard error.
  std::fflush(stdout);
  // The copy must be made before dup2, which overwrites descriptor 1 and would lose the way to the
  // original output.
  std::FILE* answers = ::fdopen(::dup(1), "w");
  if (!answers || ::dup2(2, 1) < 0) {
    err << "level: the worker cannot set up its output\n";
    return exitFailed;
  }
  try {
    return solver::serveTrials(fs::path(args[1]), stdin, answers);
  } catch (const std::exception& e) {
    err << "level: the worker cannot play: " << e.what() << "\n";
    return exitFailed;
  }
}

}  // namespace

// Repeats the names that runSolveCommand dispatches on; a new command has to be added in both
// places.
bool isSolveCommand(std::string_view command) {
  return command == "solve" || command == "replay" || command == "difficulty" || command == "solve-worker" ||
         command == "watch";
}

int runSolveCommand(std::string_view command, std::span<const std::string_view> args, std::ostream& out,
                    std::ostream& err) {
  if (command == "solve") return solveCommand(args, out, err);
  if (command == "replay") return replayCommand(args, out, err);
  if (command == "difficulty") return difficultyCommand(args, out, err);
  // Takes no `out`: standard output is reserved for the worker's answers.
  if (command == "solve-worker") return workerCommand(args, err);
  if (command == "watch") return watchCommand(args, out, err);
  return usageError(err, fmt::format("unknown command '{}'", command));
}
