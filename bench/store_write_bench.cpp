// One store write as the game makes it (a gold count), beside bare SQLite doing the same upsert in
// the same file layout: with the log synced on every commit, as the store once did, and without,
// as it does now. The store's own cost is its checks and bindings; what the disk costs shows in the
// gap between the two bare rows.
//
// The spread cases time each of a long run of writes on their own: bare SQLite copies its log into
// the file inside whichever commit finds it long, syncing the disk there, which the store leaves to
// a thread of its own. Their counters are the median, the 99.9th percentile and the worst write.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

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

// The same table and upsert as the store's, on a connection of its own.
class BareStore {
 public:
  BareStore(const fs::path& folder, const char* synchronous) {
    sqlite3_open((folder / "prefs.sqlite").c_str(), &db_);
    sqlite3_exec(db_, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db_, (std::string("PRAGMA synchronous = ") + synchronous).c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db_, "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID", nullptr,
                 nullptr, nullptr);
    sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO entries (key, value) VALUES (?1, ?2)", -1, &upsert_, nullptr);
  }
  ~BareStore() {
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
  }
  BareStore(const BareStore&) = delete;
  BareStore& operator=(const BareStore&) = delete;

  void setInt(const char* key, int value) {
    sqlite3_bind_text(upsert_, 1, key, -1, SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, value);
    sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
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
  BareStore bare(folder.path, synchronous);
  int value = 0;
  for (auto _ : state) bare.setInt("Altın", ++value);
}
BENCHMARK_CAPTURE(BareUpsert, Normal, "NORMAL")->UseRealTime();
BENCHMARK_CAPTURE(BareUpsert, Full, "FULL")->UseRealTime();

constexpr int longRun = 5000;

// Times each write of a long run in a fresh folder and reports the spread of the last run; the time
// of the run takes in the closing, whose copy of the log the game makes at quit.
template <typename Writer>
void spread(benchmark::State& state) {
  std::vector<double> micros(longRun);
  for (auto _ : state) {
    state.PauseTiming();
    Folder folder;
    Writer writer(folder.path);
    state.ResumeTiming();
    for (int i = 0; i < longRun; ++i) {
      const auto start = std::chrono::steady_clock::now();
      writer.setInt("Altın", i);
      micros[static_cast<std::size_t>(i)] =
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
  }
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p999_us"] = micros[micros.size() * 999 / 1000];
  state.counters["max_us"] = micros.back();
}

struct StoreWriter : engine::Store {
  explicit StoreWriter(const fs::path& folder) : engine::Store(folder) {}
};
struct BareWriter : BareStore {
  explicit BareWriter(const fs::path& folder) : BareStore(folder, "NORMAL") {}
};

void StoreWriteSpread(benchmark::State& state) { spread<StoreWriter>(state); }
void BareWriteSpread(benchmark::State& state) { spread<BareWriter>(state); }
BENCHMARK(StoreWriteSpread)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BareWriteSpread)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
