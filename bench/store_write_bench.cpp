// One store write as the game makes it (a gold count), beside bare SQLite doing the same upsert in
// the same file layout: with the log synced on every commit, as the store once did, and without,
// as it does now. The store's own cost is its checks and bindings; what the disk costs shows in the
// gap between the two bare rows.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/store/store.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder beside the system's temporary files, removed when done.
struct Folder {
  Folder() : path(fs::temp_directory_path() / ("korvalen-store-bench-" + std::to_string(::getpid()))) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Folder() { fs::remove_all(path); }
  fs::path path;
};

void StoreSetInt(benchmark::State& state) {
  Folder folder;
  engine::Store store(folder.path);
  int value = 0;
  for (auto _ : state) store.setInt("Altın", ++value);
}
BENCHMARK(StoreSetInt)->UseRealTime();

void BareUpsert(benchmark::State& state, const char* synchronous) {
  Folder folder;
  sqlite3* db = nullptr;
  sqlite3_open((folder.path / "prefs.sqlite").c_str(), &db);
  sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
  sqlite3_exec(db, (std::string("PRAGMA synchronous = ") + synchronous).c_str(), nullptr, nullptr, nullptr);
  sqlite3_exec(db, "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID", nullptr,
               nullptr, nullptr);
  sqlite3_stmt* upsert = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO entries (key, value) VALUES (?1, ?2)", -1, &upsert, nullptr);
  int value = 0;
  for (auto _ : state) {
    sqlite3_bind_text(upsert, 1, "Altın", -1, SQLITE_STATIC);
    sqlite3_bind_int(upsert, 2, ++value);
    sqlite3_step(upsert);
    sqlite3_reset(upsert);
  }
  sqlite3_finalize(upsert);
  sqlite3_close(db);
}
BENCHMARK_CAPTURE(BareUpsert, Normal, "NORMAL")->UseRealTime();
BENCHMARK_CAPTURE(BareUpsert, Full, "FULL")->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
