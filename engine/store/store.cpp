#include "engine/store/store.h"

#include "engine/store/checkpointer.h"

#include <fmt/format.h>
#include <fmt/std.h>
#include <sqlite3.h>

#include <climits>
#include <cstdint>

namespace engine {

namespace {

// A value column without a declared type keeps integers and texts exactly as bound; the check keeps
// anything else out, also when the file is written by another SQLite client.
constexpr const char createSchema[] = R"sql(
    CREATE TABLE IF NOT EXISTS entries (
        key TEXT PRIMARY KEY NOT NULL,
        value NOT NULL CHECK (typeof(value) = 'text' OR
                              (typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647))
    ) WITHOUT ROWID;
)sql";

// Resets a statement after use so that it holds no lock and no borrowed text between calls.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* statement_;
};

void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // Static binding is safe: StatementUse clears the binding before the caller's text goes away.
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

std::optional<StoreValue> readValue(sqlite3_stmt* statement, int column) {
  std::optional<StoreValue> result;
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: {
      const sqlite3_int64 value = sqlite3_column_int64(statement, column);
      if (value >= INT_MIN && value <= INT_MAX) result.emplace(std::in_place_type<int>, static_cast<int>(value));
      break;
    }
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      result.emplace(std::in_place_type<std::string>, text,
                     static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
      break;
    }
    default: break;  // a type that no write of ours makes: broken
  }
  return result;
}

int reportCommit(void* checkpointer, sqlite3*, const char*, int logPages) {
  static_cast<Checkpointer*>(checkpointer)->committed(logPages);
  return SQLITE_OK;
}

}  // namespace

void Store::DatabaseCloser::operator()(sqlite3* db) const { sqlite3_close(db); }

void Store::StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

Store::Store(const std::filesystem::path& folder, std::string_view fileName, CheckpointPolicy checkpoints)
    : file_(folder / fileName) {
  std::error_code error;
  const auto status = std::filesystem::status(folder, error);
  if (!std::filesystem::exists(status)) throw StoreError(fmt::format("data folder {} does not exist", folder));
  if (!std::filesystem::is_directory(status)) throw StoreError(fmt::format("data folder {} is not a folder", folder));

  sqlite3* db = nullptr;
  const int opened = sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  db_.reset(db);
  if (opened != SQLITE_OK) fail("cannot open the store");
  // A file the system lets us read but not write opens read-only; every later write would fail.
  if (sqlite3_db_readonly(db_.get(), "main") == 1)
    throw StoreError(fmt::format("{}: the store file is read-only", file_));

  sqlite3_busy_timeout(db_.get(), 5000);
  const auto exec = [this](const char* sql, std::string_view what) {
    if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(what);
  };
  // The first statement is the first read of the file: a file that is no database fails here.
  exec("PRAGMA journal_mode = WAL", "cannot open the store");
  // In WAL mode NORMAL syncs only at checkpoints: a commit is a write to the log, which a killed
  // process cannot undo, so the frame never waits on the disk; a power cut may lose the last
  // commits but never leaves a half-written one.
  exec("PRAGMA synchronous = NORMAL", "cannot open the store");

  // Immediate: takes the write lock at once, so an unwritable folder or file fails here too.
  exec("BEGIN IMMEDIATE", "cannot write to the store");
  try {
    int version = 0;
    {
      Statement pragma = prepare("PRAGMA user_version");
      if (sqlite3_step(pragma.get()) == SQLITE_ROW) version = sqlite3_column_int(pragma.get(), 0);
    }
    if (version > schemaVersion)
      throw StoreError(
          fmt::format("{}: written by a newer version (schema {}, this one reads {})", file_, version, schemaVersion));
    if (version < schemaVersion) exec(createSchema, "cannot create the store");
    // Written on every opening, which begins the log here: the first frame of a log syncs its
    // header to the disk, and that should not fall to a write in play.
    exec(fmt::format("PRAGMA user_version = {}", schemaVersion).c_str(), "cannot create the store");
    exec("COMMIT", "cannot create the store");
  } catch (...) {
    sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }

  select_ = prepare("SELECT value FROM entries WHERE key = ?1");
  upsert_ = prepare("INSERT OR REPLACE INTO entries (key, value) VALUES (?1, ?2)");
  erase_ = prepare("DELETE FROM entries WHERE key = ?1");
  eraseAll_ = prepare("DELETE FROM entries");
  list_ = prepare("SELECT key, value FROM entries ORDER BY key");

  // The hook takes the place of SQLite's own checkpoints, which would copy the log inside a commit.
  checkpointer_ = std::make_unique<Checkpointer>(file_, checkpoints);
  sqlite3_wal_hook(db_.get(), reportCommit, checkpointer_.get());
}

Store::~Store() {
  if (db_) sqlite3_wal_hook(db_.get(), nullptr, nullptr);
}
Store::Store(Store&&) noexcept = default;
Store& Store::operator=(Store&&) noexcept = default;

Store::Statement Store::prepare(std::string_view sql) const {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v3(db_.get(), sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                         nullptr) != SQLITE_OK)
    fail("cannot prepare a statement");
  return Statement(statement);
}

void Store::fail(std::string_view what) const {
  throw StoreError(fmt::format("{}: {}: {}", file_, what, sqlite3_errmsg(db_.get())));
}

std::optional<StoreValue> Store::get(std::string_view key) const {
  const StatementUse use(select_.get());
  bindText(select_.get(), 1, key);
  const int stepped = sqlite3_step(select_.get());
  if (stepped == SQLITE_ROW) return readValue(select_.get(), 0);
  if (stepped != SQLITE_DONE) fail(fmt::format("cannot read \"{}\"", key));
  return std::nullopt;
}

int Store::getInt(std::string_view key, int fallback) const {
  const auto value = get(key);
  const int* number = value ? std::get_if<int>(&*value) : nullptr;
  return number ? *number : fallback;
}

std::string Store::getString(std::string_view key, std::string_view fallback) const {
  auto value = get(key);
  std::string* text = value ? std::get_if<std::string>(&*value) : nullptr;
  return text ? std::move(*text) : std::string(fallback);
}

bool Store::hasKey(std::string_view key) const {
  const StatementUse use(select_.get());
  bindText(select_.get(), 1, key);
  const int stepped = sqlite3_step(select_.get());
  if (stepped != SQLITE_ROW && stepped != SQLITE_DONE) fail(fmt::format("cannot read \"{}\"", key));
  return stepped == SQLITE_ROW;
}

std::vector<StoreEntry> Store::entries() const {
  const StatementUse use(list_.get());
  std::vector<StoreEntry> result;
  int stepped;
  while ((stepped = sqlite3_step(list_.get())) == SQLITE_ROW) {
    auto value = readValue(list_.get(), 1);
    if (!value) continue;  // broken, as get() reports it
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(list_.get(), 0));
    result.push_back(
        {std::string(key, static_cast<std::size_t>(sqlite3_column_bytes(list_.get(), 0))), std::move(*value)});
  }
  if (stepped != SQLITE_DONE) fail("cannot list the store");
  return result;
}

void Store::refuseAfterFailure() const {
  if (writeFailure_) throw StoreError(*writeFailure_);
}

void Store::write(sqlite3_stmt* statement, std::string_view action, std::string_view key) {
  if (sqlite3_step(statement) == SQLITE_DONE) return;
  try {
    fail(key.empty() ? fmt::format("cannot {}", action) : fmt::format("cannot {} \"{}\"", action, key));
  } catch (const StoreError& e) {
    writeFailure_ = e.what();
    throw;
  }
}

void Store::setInt(std::string_view key, int value) {
  refuseAfterFailure();
  {
    const StatementUse use(upsert_.get());
    bindText(upsert_.get(), 1, key);
    sqlite3_bind_int(upsert_.get(), 2, value);
    write(upsert_.get(), "write", key);
  }
  notify({StoreChange::Kind::Set, key, value});
}

void Store::setString(std::string_view key, std::string_view value) {
  refuseAfterFailure();
  {
    const StatementUse use(upsert_.get());
    bindText(upsert_.get(), 1, key);
    bindText(upsert_.get(), 2, value);
    write(upsert_.get(), "write", key);
  }
  notify({StoreChange::Kind::Set, key, value});
}

void Store::deleteKey(std::string_view key) {
  refuseAfterFailure();
  {
    const StatementUse use(erase_.get());
    bindText(erase_.get(), 1, key);
    write(erase_.get(), "delete", key);
    if (sqlite3_changes(db_.get()) == 0) return;
  }
  notify({StoreChange::Kind::Delete, key, 0});
}

void Store::deleteAll() {
  refuseAfterFailure();
  {
    const StatementUse use(eraseAll_.get());
    write(eraseAll_.get(), "delete every entry", {});
  }
  notify({StoreChange::Kind::Clear, {}, 0});
}

void Store::setObserver(StoreObserver observer) { observer_ = std::move(observer); }

void Store::notify(const StoreChange& change) const {
  if (observer_) observer_(change);
}

}  // namespace engine
