/*
 * Plays batches of trials and returns one result for each, in the order of the trials. InProcess
 * plays them one after another here, while Workers shares them among child processes over pipes.
 * Requests and answers are single lines of text: requestLine pairs with parseRequest and
 * resultLine with parseResult, so a field added to one must be added to its partner at the same
 * place. serveTrials is the answering side of that exchange.
 */
#include "apps/korvalen-tools/solver/trials.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

extern char** environ;

namespace solver {
namespace {

namespace fs = std::filesystem;

// Level, end time and touch count, then three fields per touch: level 3 until 7.5 with one touch
// from 3.9 to 4.2 gives "3 7.500 1 3.900 4.200 0".
std::string requestLine(const Trial& t) {
  std::string line = fmt::format("{} {:.3f} {}", t.level, t.until, t.touches.size());
  for (const Touch& touch : t.touches)
    line += fmt::format(" {:.3f} {:.3f} {}", touch.down, touch.up, touch.throwPress ? 1 : 0);
  return line + "\n";
}

bool parseRequest(const std::string& line, Trial& t) {
  std::istringstream in(line);
  size_t n = 0;
  // The count is checked before the resize, so a garbled line cannot ask for a huge vector.
  if (!(in >> t.level >> t.until >> n) || n > 100000) return false;
  t.touches.resize(n);
  for (Touch& touch : t.touches) {
    int press = 0;
    if (!(in >> touch.down >> touch.up >> press)) return false;
    touch.throwPress = press != 0;
  }
  return true;
}

std::string resultLine(const PlayResult& r) {
  std::string message = r.message;
  // A newline inside the message would end the answer early and leave its rest to be taken for the
  // next one.
  for (char& c : message) c = c == '\n' ? ' ' : c;
  return fmt::format("{} {:.6f} {:.6f} {:.6f} {:.6f} {} {} {:.6f} {}\n", static_cast<int>(r.outcome), r.end, r.ground,
                     r.reach, r.settled, r.bossHits, r.frames, r.throwPanel, message);
}

// The message comes last because it may hold spaces: it is whatever follows the eight numbers, and
// may be empty. A line without those numbers becomes a Broken result that quotes it.
PlayResult parseResult(const std::string& line) {
  std::istringstream in(line);
  PlayResult r;
  int outcome = 0;
  if (!(in >> outcome >> r.end >> r.ground >> r.reach >> r.settled >> r.bossHits >> r.frames >> r.throwPanel)) {
    r.outcome = Outcome::Broken;
    r.message = "a worker answered: " + line;
    return r;
  }
  r.outcome = static_cast<Outcome>(outcome);
  std::getline(in >> std::ws, r.message);
  return r;
}

class InProcess final : public TrialRunner {
 public:
  explicit InProcess(const fs::path& content) : game_(content) {}
  std::vector<PlayResult> run(std::span<const Trial> trials) override {
    std::vector<PlayResult> results;
    for (const Trial& t : trials) results.push_back(game_.play({t.level, t.touches, t.until}));
    return results;
  }
  int workers() const override { return 1; }

 private:
  HeadlessGame game_;
};

// One worker process and the two ends of its pipes.
struct Worker {
  pid_t pid = -1;
  std::FILE* to = nullptr;  // its standard input
  int from = -1;            // its standard output
  std::string pending;      // what it has written of its answer so far
  long trial = -1;          // the trial it plays, or -1
};

// Each worker has at most one trial in hand, and its index in Worker::trial says where the answer
// belongs, so workers may finish in any order.
class Workers final : public TrialRunner {
 public:
  Workers(const fs::path& content, int jobs, const fs::path& program)
      : exe_(program == "/proc/self/exe" ? fs::read_symlink(program).string() : program.string()), content_(content) {
    for (int i = 0; i < jobs; ++i) workers_.push_back(spawn(exe_, content_));
  }
  // Closing a worker's input comes before waiting for it: the end of input is what makes
  // serveTrials return, and waitpid would otherwise block on a worker still reading.
  ~Workers() override {
    for (Worker& w : workers_) {
      if (w.to) std::fclose(w.to);
      if (w.from >= 0) ::close(w.from);
      int status = 0;
      if (w.pid > 0) ::waitpid(w.pid, &status, 0);
    }
  }
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  int workers() const override { return static_cast<int>(workers_.size()); }

  std::vector<PlayResult> run(std::span<const Trial> trials) override {
    std::vector<PlayResult> results(trials.size());
    size_t next = 0, done = 0;
    // Gives a worker the next unplayed trial, if one is left. A null `to` marks a worker that was
    // lost and not replaced.
    auto hand = [&](Worker& w) {
      if (next == trials.size() || !w.to) return;
      w.trial = static_cast<long>(next);
      const std::string line = requestLine(trials[next++]);
      if (std::fputs(line.c_str(), w.to) < 0 || std::fflush(w.to) != 0) lose(w, results, done, trials);
    };
    for (Worker& w : workers_) hand(w);
    std::vector<pollfd> fds;
    while (done < trials.size()) {
      fds.clear();
      // poll skips negative descriptors, so idle workers keep their slot and fds[i] still belongs
      // to workers_[i].
      for (Worker& w : workers_) fds.push_back({w.trial >= 0 ? w.from : -1, POLLIN, 0});
      // With no trial in play, a poll without a timeout would never return.
      if (std::none_of(fds.begin(), fds.end(), [](const pollfd& p) { return p.fd >= 0; })) {
        // Every worker has stopped: what is left cannot be played.
        for (; next < trials.size(); ++next, ++done) results[next] = stopped();
        break;
      }
      if (::poll(fds.data(), fds.size(), -1) < 0) {
        if (errno == EINTR) continue;
        throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
      }
      for (size_t i = 0; i < workers_.size(); ++i) {
        Worker& w = workers_[i];
        if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char buffer[4096];
        const ssize_t n = ::read(w.from, buffer, sizeof buffer);
        // Data still in the pipe is read before the end of file shows, so an answer written just
        // before a worker stopped is not lost.
        if (n <= 0) {
          lose(w, results, done, trials);
          hand(w);
          continue;
        }
        w.pending.append(buffer, static_cast<size_t>(n));
        const auto end = w.pending.find('\n');
        // A read may bring only part of a line; the piece stays in pending until the newline
        // arrives.
        if (end == std::string::npos) continue;
        results[static_cast<size_t>(w.trial)] = parseResult(w.pending.substr(0, end));
        w.pending.erase(0, end + 1);
        w.trial = -1;
        ++done;
        hand(w);
      }
    }
    return results;
  }

 private:
  static PlayResult stopped() {
    PlayResult r;
    r.outcome = Outcome::Crashed;
    r.message = "the worker process stopped";
    return r;
  }

  // A worker that stopped: its trial is lost with it, and it gets no more. The message holds the
  // trial, to play it again in `level solve-worker`.
  void lose(Worker& w, std::vector<PlayResult>& results, size_t& done, std::span<const Trial> trials) {
    if (w.trial >= 0) {
      PlayResult& r = results[static_cast<size_t>(w.trial)];
      r = stopped();
      r.message += " playing the trial: " + requestLine(trials[static_cast<size_t>(w.trial)]);
      // Drops the newline that requestLine ends with.
      r.message.pop_back();
      ++done;
    }
    w.trial = -1;
    // The pipes are closed before the wait, so that a worker still running finds its input ended.
    if (w.to) std::fclose(w.to);
    ::close(w.from);
    int status = 0;
    ::waitpid(w.pid, &status, 0);
    // A game that crashed on one play still plays the others: a fresh worker takes its place.
    w = {};
    // Past the limit w stays a default Worker, which hand() passes over and poll ignores.
    if (respawns_++ < kMaxRespawns) w = spawn(exe_, content_);
  }

  // Counted over the life of the runner and across all its workers, so a program that dies at each
  // start cannot be restarted forever.
  static constexpr int kMaxRespawns = 1000;
  std::string exe_;
  fs::path content_;
  int respawns_ = 0;

  static Worker spawn(const std::string& exe, const fs::path& content) {
    // Named from the worker's side: this process writes to in[1] and reads from out[0].
    int in[2], out[2];
    // Closed on exec, so that no other worker holds this one's ends open; the copies on 0 and 1 stay.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
      throw std::runtime_error("cannot make a pipe for a worker");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // argv holds only pointers, so this string must live until posix_spawn has returned.
    const std::string contentArg = content.string();
    std::vector<const char*> argv{exe.c_str(), "level", "solve-worker", "--content", contentArg.c_str(), nullptr};
    Worker w;
    const int failed =
        posix_spawn(&w.pid, exe.c_str(), &actions, nullptr, const_cast<char* const*>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    // posix_spawn returns the error number itself, hence strerror(failed) and not errno.
    if (failed != 0) {
      ::close(in[1]);
      ::close(out[0]);
      throw std::runtime_error(fmt::format("cannot start the worker {}: {}", exe, std::strerror(failed)));
    }
    w.to = ::fdopen(in[1], "w");
    // Reads end of file once the worker is gone, since this process has closed its own copy of the
    // writing end.
    w.from = out[0];
    return w;
  }

  std::vector<Worker> workers_;
};

}  // namespace

fs::path defaultContent() { return fs::path(KORVALEN_SOURCE_DIR) / "content"; }

// One job or fewer plays in the calling process, where `program` is not used and a crash of the
// game ends the caller too.
std::unique_ptr<TrialRunner> makeTrialRunner(const fs::path& content, int jobs, const fs::path& program) {
  if (jobs <= 1) return std::make_unique<InProcess>(content);
  return std::make_unique<Workers>(content, jobs, program);
}

// Answers each complete line with exactly one line, even a request it cannot read, because the
// other side waits for it. Returns 0 when the input ends and 1 when an answer cannot be written.
int serveTrials(const fs::path& content, std::FILE* in, std::FILE* out) {
  // The game's own log lines would only slow the plays down.
  spdlog::set_level(spdlog::level::off);
  // Made once before the loop, so the content is loaded a single time for all trials.
  HeadlessGame game(content);
  std::string line;
  for (int c; (c = std::fgetc(in)) != EOF;) {
    if (c != '\n') {
      line += static_cast<char>(c);
      continue;
    }
    Trial t;
    PlayResult r;
    if (parseRequest(line, t)) {
      r = game.play({t.level, t.touches, t.until});
    } else {
      r.outcome = Outcome::Broken;
      r.message = "a trial the worker cannot read";
    }
    line.clear();
    // Without the flush the answer could sit in the buffer while the other side waits for it and
    // sends nothing more.
    if (std::fputs(resultLine(r).c_str(), out) < 0 || std::fflush(out) != 0) return 1;
  }
  return 0;
}

}  // namespace solver
