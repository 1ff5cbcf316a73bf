/*
 * Registers a pass-through VFS over SQLite's default one and tallies the sync requests that reach
 * it. Opening a file wraps the system's file in a record that points back at the watch; from then
 * on SQLite's calls on that file arrive here, are redirected to the wrapped file and hand back its
 * result unchanged. Syncs get one added step: they bump one of two counters, picked by comparing
 * thread ids. SQLite and the open files keep pointers into this object, so connections made under
 * it have to be closed before it is destroyed.
 */
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <thread>

namespace korvalen::test {

// While it lives, every SQLite connection opened goes through a file layer over the system's that
// counts the disk syncs asked for: those of the thread that made the watch, and those of others.
class SyncWatch {
 public:
  // The base is looked up while the earlier VFS is still the default; after the registration
  // below, the same lookup would return this layer itself.
  SyncWatch() : base_(sqlite3_vfs_find(nullptr)) {
    vfs_.iVersion = 3;
    // SQLite allocates szOsFile bytes for a file, so the sum leaves room for a File with the
    // wrapped VFS's own record directly behind it.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
    vfs_.mxPathname = base_->mxPathname;
    vfs_.zName = "korvalen-sync-watch";
    // The callbacks are captureless lambdas and static functions, so pAppData is their way back to
    // the watch.
    vfs_.pAppData = this;
    vfs_.xOpen = &open;
    vfs_.xDelete = [](sqlite3_vfs* v, const char* name, int syncDir) {
      return base(v)->xDelete(base(v), name, syncDir);
    };
    vfs_.xAccess = [](sqlite3_vfs* v, const char* name, int flags, int* out) {
      return base(v)->xAccess(base(v), name, flags, out);
    };
    vfs_.xFullPathname = [](sqlite3_vfs* v, const char* name, int size, char* out) {
      return base(v)->xFullPathname(base(v), name, size, out);
    };
    vfs_.xDlOpen = [](sqlite3_vfs* v, const char* name) { return base(v)->xDlOpen(base(v), name); };
    vfs_.xDlError = [](sqlite3_vfs* v, int size, char* out) { base(v)->xDlError(base(v), size, out); };
    vfs_.xDlSym = [](sqlite3_vfs* v, void* library, const char* name) {
      return base(v)->xDlSym(base(v), library, name);
    };
    vfs_.xDlClose = [](sqlite3_vfs* v, void* library) { base(v)->xDlClose(base(v), library); };
    vfs_.xRandomness = [](sqlite3_vfs* v, int size, char* out) { return base(v)->xRandomness(base(v), size, out); };
    vfs_.xSleep = [](sqlite3_vfs* v, int micros) { return base(v)->xSleep(base(v), micros); };
    vfs_.xCurrentTime = [](sqlite3_vfs* v, double* out) { return base(v)->xCurrentTime(base(v), out); };
    vfs_.xGetLastError = [](sqlite3_vfs* v, int size, char* out) { return base(v)->xGetLastError(base(v), size, out); };
    vfs_.xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* out) {
      return base(v)->xCurrentTimeInt64(base(v), out);
    };
    // The 1 makes this the default VFS, which puts it under connections that name none.
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~SyncWatch() { sqlite3_vfs_unregister(&vfs_); }
  SyncWatch(const SyncWatch&) = delete;
  SyncWatch& operator=(const SyncWatch&) = delete;

  int onThisThread() const { return here_; }
  int elsewhere() const { return elsewhere_; }
  // Two separate stores, so the counts start from a clean zero only if no other thread syncs
  // during the call.
  void reset() {
    here_ = 0;
    elsewhere_ = 0;
  }

 private:
  struct File {
    // Has to stay the first member: SQLite passes a sqlite3_file pointer, which is cast back to
    // File.
    sqlite3_file file;
    SyncWatch* watch;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };

  // Forwarded calls pass this pointer on instead of v, because the wrapped VFS expects its own
  // structure and its own pAppData.
  static sqlite3_vfs* base(sqlite3_vfs* v) { return static_cast<SyncWatch*>(v->pAppData)->base_; }
  static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real(); }
  static const sqlite3_io_methods* methods(sqlite3_file* f) { return real(f)->pMethods; }

  static int open(sqlite3_vfs* v, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    file->watch = static_cast<SyncWatch*>(v->pAppData);
    const int result = base(v)->xOpen(base(v), name, file->real(), flags, outFlags);
    // SQLite calls xClose after a failed open too if pMethods is set, so the wrapper shows methods
    // exactly when the wrapped file has them.
    file->file.pMethods = file->real()->pMethods ? &fileMethods : nullptr;
    return result;
  }

  // Counts before forwarding, so a sync that fails is counted as well.
  static int sync(sqlite3_file* f, int flags) {
    SyncWatch& watch = *reinterpret_cast<File*>(f)->watch;
    ++(std::this_thread::get_id() == watch.thread_ ? watch.here_ : watch.elsewhere_);
    return methods(f)->xSync(real(f), flags);
  }

  // The entries are positional and must follow the order of sqlite3_io_methods. The leading 3 is
  // the version: SQLite uses the shared-memory entries from version 2 and the page fetch pair from
  // version 3.
  static constexpr sqlite3_io_methods fileMethods = {
      3,
      [](sqlite3_file* f) { return methods(f)->xClose(real(f)); },
      [](sqlite3_file* f, void* out, int size, sqlite3_int64 at) { return methods(f)->xRead(real(f), out, size, at); },
      [](sqlite3_file* f, const void* in, int size, sqlite3_int64 at) {
        return methods(f)->xWrite(real(f), in, size, at);
      },
      [](sqlite3_file* f, sqlite3_int64 size) { return methods(f)->xTruncate(real(f), size); },
      &sync,
      [](sqlite3_file* f, sqlite3_int64* out) { return methods(f)->xFileSize(real(f), out); },
      [](sqlite3_file* f, int lock) { return methods(f)->xLock(real(f), lock); },
      [](sqlite3_file* f, int lock) { return methods(f)->xUnlock(real(f), lock); },
      [](sqlite3_file* f, int* out) { return methods(f)->xCheckReservedLock(real(f), out); },
      [](sqlite3_file* f, int op, void* arg) { return methods(f)->xFileControl(real(f), op, arg); },
      [](sqlite3_file* f) { return methods(f)->xSectorSize(real(f)); },
      [](sqlite3_file* f) { return methods(f)->xDeviceCharacteristics(real(f)); },
      [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        return methods(f)->xShmMap(real(f), region, size, extend, out);
      },
      [](sqlite3_file* f, int offset, int n, int flags) { return methods(f)->xShmLock(real(f), offset, n, flags); },
      [](sqlite3_file* f) { methods(f)->xShmBarrier(real(f)); },
      [](sqlite3_file* f, int deleteFlag) { return methods(f)->xShmUnmap(real(f), deleteFlag); },
      [](sqlite3_file* f, sqlite3_int64 at, int size, void** out) {
        return methods(f)->xFetch(real(f), at, size, out);
      },
      [](sqlite3_file* f, sqlite3_int64 at, void* page) { return methods(f)->xUnfetch(real(f), at, page); },
  };

  sqlite3_vfs* base_;
  sqlite3_vfs vfs_{};
  std::thread::id thread_ = std::this_thread::get_id();
  std::atomic<int> here_{0};
  std::atomic<int> elsewhere_{0};
};

}  // namespace korvalen::test
