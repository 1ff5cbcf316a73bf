#pragma once

// Plays of one level to try, and where they are played: in this process, one after another, or
// in worker processes, one a core, each holding the content loaded once.

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "apps/korvalen-tools/solver/headless_play.h"
#include "apps/korvalen-tools/solver/touches.h"

namespace solver {

// The content folder of the source tree.
std::filesystem::path defaultContent();

struct Trial {
  int level = 1;
  std::vector<Touch> touches;
  double until = 0;
};

class TrialRunner {
 public:
  virtual ~TrialRunner() = default;
  // The results in the order of the trials.
  virtual std::vector<PlayResult> run(std::span<const Trial> trials) = 0;
  virtual int workers() const = 0;
};

// `jobs` 1 plays in this process; more starts that many copies of `program` (this tools program)
// as workers: `program level solve-worker --content DIR`.
std::unique_ptr<TrialRunner> makeTrialRunner(const std::filesystem::path& content, int jobs,
                                             const std::filesystem::path& program = "/proc/self/exe");

// A worker's loop: reads trials from `in`, one a line, and writes each result as a line to `out`,
// until `in` ends. Returns the exit code.
int serveTrials(const std::filesystem::path& content, std::FILE* in, std::FILE* out);

}  // namespace solver
