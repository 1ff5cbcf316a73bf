#include "engine/store/checkpointer.h"

#include "engine/store/store_error.h"

#include <fmt/format.h>
#include <fmt/std.h>
#include <sqlite3.h>

namespace engine {

namespace {

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// A write that changes nothing: the schema version written back as it is.
bool rewriteVersion(sqlite3* db) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr) != SQLITE_OK) return false;
  const bool read = sqlite3_step(statement) == SQLITE_ROW;
  const int version = read ? sqlite3_column_int(statement, 0) : 0;
  sqlite3_finalize(statement);
  return read && exec(db, fmt::format("PRAGMA user_version = {}", version).c_str());
}

}  // namespace

void Checkpointer::Closer::operator()(sqlite3* db) const { sqlite3_close(db); }

Checkpointer::Checkpointer(const std::filesystem::path& file, CheckpointPolicy policy) : policy_(policy) {
  const auto open = [&file](Connection& connection) {
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    connection.reset(db);
    if (opened != SQLITE_OK) throw StoreError(fmt::format("{}: cannot open the store: {}", file, sqlite3_errmsg(db)));
    // This thread's own write starts the log over and must not copy it again inside its commit,
    // nor sync the log once more after the fresh start has: the game waits while it commits.
    sqlite3_wal_autocheckpoint(db, 0);
    exec(db, "PRAGMA synchronous = NORMAL");
    // A first read finds the log: until then a checkpoint takes the file for one without.
    if (!exec(db, "PRAGMA user_version"))
      throw StoreError(fmt::format("{}: cannot open the store: {}", file, sqlite3_errmsg(db)));
  };
  open(copier_);
  open(guard_);
  // Starting the log over waits for a write of the game under way, which takes microseconds.
  sqlite3_busy_timeout(copier_.get(), 1000);
  thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
}

Checkpointer::~Checkpointer() = default;

void Checkpointer::committed(int logPages) {
  bool wake = false;
  {
    const std::lock_guard lock(mutex_);
    wake = !pending_ || logPages >= policy_.logPages;
    pending_ = true;
    logPages_ = logPages;
    lastCommit_ = Clock::now();
  }
  if (wake) wake_.notify_one();
}

void Checkpointer::run(std::stop_token stop) {
  std::unique_lock lock(mutex_);
  while (wake_.wait(lock, stop, [this] { return pending_; }) && !stop.stop_requested()) {
    while (logPages_ < policy_.logPages) {
      const auto due = lastCommit_ + policy_.quiet;
      if (Clock::now() >= due) break;
      wake_.wait_until(lock, stop, due, [this] { return logPages_ >= policy_.logPages; });
      if (stop.stop_requested()) return;
    }
    pending_ = false;
    lock.unlock();
    const bool copiedAll = copyLog();
    lock.lock();
    // Something else held the log (another program reading it, a full disk): try again once quiet.
    if (!copiedAll && !pending_) {
      pending_ = true;
      logPages_ = 0;
      lastCommit_ = Clock::now();
    }
  }
}

// A commit that finds the whole log copied starts it over from its beginning, and the first frame
// of a log syncs the log's header to the disk. So the guard connection holds a read of the file
// from before the copy until this thread holds the write lock itself: while someone reads, no
// commit can start the log over, and a write of the game in between just appends. This thread then
// starts the log over with a write of its own that changes nothing.
bool Checkpointer::writtenSinceCopyBegan() {
  const std::lock_guard lock(mutex_);
  return pending_;
}

bool Checkpointer::copyLog() {
  sqlite3* guard = guard_.get();
  sqlite3* copier = copier_.get();
  if (!exec(guard, "BEGIN") || !exec(guard, "PRAGMA user_version")) {
    exec(guard, "ROLLBACK");
    return false;
  }
  int logged = -1;
  int copied = -1;
  const bool copiedAll =
      sqlite3_wal_checkpoint_v2(copier, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied) == SQLITE_OK &&
      copied == logged;
  // Only a log that no write has reached since the copy began can start over; the game's writes
  // wait for this thread's own while it holds the lock, so it holds it only then.
  const bool startingOver = copiedAll && logged > 0 && !writtenSinceCopyBegan() && exec(copier, "BEGIN IMMEDIATE");
  exec(guard, "COMMIT");
  if (startingOver && !(rewriteVersion(copier) && exec(copier, "COMMIT"))) exec(copier, "ROLLBACK");
  return copiedAll;
}

}  // namespace engine
