#pragma once

#include "engine/store/checkpoint_policy.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

struct sqlite3;

namespace engine {

// Copies a store's write-ahead log into its database file on a thread of its own, through its own
// connections to the file, so that no write of the game waits for the disk: copying syncs the log
// and the file, and so does starting the log over, which this thread does as well.
//
// The one wait left to the game: a write that comes in the moment this thread starts the log over,
// right after a copy, waits for that start's sync.
//
// The writing connection reports each commit through committed(); nothing else is shared. Stopping
// joins the thread after the copy under way; the writing connection's close copies what is left.
class Checkpointer {
 public:
  // Throws StoreError when the file cannot be opened twice more.
  Checkpointer(const std::filesystem::path& file, CheckpointPolicy policy);
  ~Checkpointer();
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  // After a commit, with the pages the log now holds. Waits on nothing but a short lock.
  void committed(int logPages);

 private:
  using Clock = std::chrono::steady_clock;
  struct Closer {
    void operator()(sqlite3* db) const;
  };
  using Connection = std::unique_ptr<sqlite3, Closer>;

  void run(std::stop_token stop);
  bool copyLog();
  bool writtenSinceCopyBegan();

  CheckpointPolicy policy_;
  Connection copier_;
  Connection guard_;
  std::mutex mutex_;
  std::condition_variable_any wake_;
  bool pending_ = false;
  int logPages_ = 0;
  Clock::time_point lastCommit_;
  // Last: the thread stops and is joined before anything it uses goes.
  std::jthread thread_;
};

}  // namespace engine
