#pragma once

#include "engine/store/checkpoint_policy.h"
#include "engine/store/store_error.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Checkpointer;

// A stored value: a 32-bit integer or a UTF-8 text.
using StoreValue = std::variant<int, std::string>;

struct StoreEntry {
  std::string key;
  StoreValue value;

  bool operator==(const StoreEntry&) const = default;
};

// What a write changed, handed to the observer after it has been committed.
struct StoreChange {
  enum class Kind { Set, Delete, Clear };

  Kind kind;
  std::string_view key;                       // empty for Clear
  std::variant<int, std::string_view> value;  // meaningful for Set only
};

using StoreObserver = std::function<void(const StoreChange&)>;

// Persistent integers and texts by UTF-8 key, in one SQLite file of a data folder.
//
// Every write is its own transaction, atomic, and in the file when the call returns: the file runs
// in WAL mode with synchronous=NORMAL, so a commit is a write to the log that waits on no disk, a
// killed process keeps every returned write, a power cut at worst loses the last ones whole, and a
// tool can read the file while the game holds it open. A thread of the store's own copies the log
// into the database file, as the policy says, and syncs them; closing copies what is left.
//
// A key holds one kind at a time; writing the other kind replaces it. Reading a key as the kind it
// does not hold gives the caller's default, and so does a value that is not a valid integer or
// text (a file edited by hand): a broken value never throws.
//
// Opening throws StoreError when the folder is missing, not writable, or the file is not a store
// of a schema this code knows. A write that cannot be committed (a full disk) throws StoreError
// too, and so does every later write, without touching the file: the store stays as it was at the
// first failure, never a mix of what came after. Reads and writes happen on the calling thread; a
// Store is not shared between threads.
class Store {
 public:
  static constexpr std::string_view defaultFileName = "prefs.sqlite";
  static constexpr int schemaVersion = 1;

  // The folder must exist; the file is created in it on first use.
  explicit Store(const std::filesystem::path& folder, std::string_view fileName = defaultFileName,
                 CheckpointPolicy checkpoints = {});
  ~Store();
  Store(Store&&) noexcept;
  Store& operator=(Store&&) noexcept;

  int getInt(std::string_view key, int fallback = 0) const;
  std::string getString(std::string_view key, std::string_view fallback = {}) const;
  // Either kind; empty when the key is missing or its value is broken.
  std::optional<StoreValue> get(std::string_view key) const;
  bool hasKey(std::string_view key) const;
  // Every entry, ordered by key bytes.
  std::vector<StoreEntry> entries() const;

  void setInt(std::string_view key, int value);
  void setString(std::string_view key, std::string_view value);
  void deleteKey(std::string_view key);
  void deleteAll();

  // Called after every committed write; one observer at a time, empty to remove it.
  void setObserver(StoreObserver observer);

  // Why the first failed write failed; empty while every write has been committed.
  const std::optional<std::string>& writeFailure() const { return writeFailure_; }

  const std::filesystem::path& file() const { return file_; }

 private:
  struct DatabaseCloser {
    void operator()(sqlite3* db) const;
  };
  struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

  Statement prepare(std::string_view sql) const;
  void refuseAfterFailure() const;
  void write(sqlite3_stmt* statement, std::string_view action, std::string_view key);
  [[noreturn]] void fail(std::string_view what) const;
  void notify(const StoreChange& change) const;

  std::filesystem::path file_;
  // Declared before the statements: they are finalized first, then the database closes.
  std::unique_ptr<sqlite3, DatabaseCloser> db_;
  Statement select_;
  Statement upsert_;
  Statement erase_;
  Statement eraseAll_;
  Statement list_;
  // After the database: its connections close first, so that the game's closes last and copies
  // what is left of the log.
  std::unique_ptr<Checkpointer> checkpointer_;
  StoreObserver observer_;
  std::optional<std::string> writeFailure_;
};

}  // namespace engine
