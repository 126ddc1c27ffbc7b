#pragma once
// A file system under SQLite that kills the process at a chosen point, for
// tests of what a crash leaves behind.

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>

// A file system under SQLite that kills the process just before its Nth
// write, sync, truncation or deletion of a file: a crash at that point. A
// killed process loses nothing the system has already been given, so the
// syncs themselves are left out (they only guard against power loss). It
// can also run what another program does at a chosen moment: just before a
// connection takes a lock on a file (beforeLock).
namespace crash {

inline sqlite3_vfs* real = nullptr;
inline sqlite3_vfs shim;
inline sqlite3_io_methods methods;
inline long left = 0;
inline std::string trace;  // one letter per point: w(rite), s(ync), t(runcate), d(elete)

struct File {
  sqlite3_file base;
  sqlite3_file* real;
  const char* name;  // SQLite keeps it until the file is closed
};

// Called with the file's path and the lock level asked for (SQLITE_LOCK_*)
// before the lock is taken; the connections it opens itself do not call it.
inline std::function<void(const std::string& path, int level)> beforeLock;
inline bool inHook = false;

inline sqlite3_file* in(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
inline void point(char kind) {
  trace += kind;
  if (--left == 0) raise(SIGKILL);
}

inline int xClose(sqlite3_file* f) { return in(f)->pMethods->xClose(in(f)); }
inline int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
  return in(f)->pMethods->xRead(in(f), b, n, o);
}
inline int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
  point('w');
  return in(f)->pMethods->xWrite(in(f), b, n, o);
}
inline int xTruncate(sqlite3_file* f, sqlite3_int64 n) {
  point('t');
  return in(f)->pMethods->xTruncate(in(f), n);
}
inline int xSync(sqlite3_file*, int) {
  point('s');
  return SQLITE_OK;
}
inline int xFileSize(sqlite3_file* f, sqlite3_int64* n) {
  return in(f)->pMethods->xFileSize(in(f), n);
}
inline int xLock(sqlite3_file* f, int l) {
  const char* name = reinterpret_cast<File*>(f)->name;
  if (beforeLock && name && !inHook) {
    inHook = true;
    beforeLock(name, l);
    inHook = false;
  }
  return in(f)->pMethods->xLock(in(f), l);
}
inline int xUnlock(sqlite3_file* f, int l) { return in(f)->pMethods->xUnlock(in(f), l); }
inline int xCheckReservedLock(sqlite3_file* f, int* r) {
  return in(f)->pMethods->xCheckReservedLock(in(f), r);
}
inline int xFileControl(sqlite3_file* f, int op, void* a) {
  return in(f)->pMethods->xFileControl(in(f), op, a);
}
inline int xSectorSize(sqlite3_file* f) { return in(f)->pMethods->xSectorSize(in(f)); }
inline int xDeviceCharacteristics(sqlite3_file* f) {
  return in(f)->pMethods->xDeviceCharacteristics(in(f));
}

inline int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
  File* p = reinterpret_cast<File*>(f);
  p->real = reinterpret_cast<sqlite3_file*>(p + 1);
  p->name = name;
  std::memset(p->real, 0, static_cast<std::size_t>(real->szOsFile));
  int rc = real->xOpen(real, name, p->real, flags, outFlags);
  p->base.pMethods = p->real->pMethods ? &methods : nullptr;
  return rc;
}
inline int xDelete(sqlite3_vfs*, const char* name, int) {
  point('d');
  return real->xDelete(real, name, 0);
}

// From now on every connection opened goes through the shim; killAt 0
// never kills.
inline void install(long killAt) {
  left = killAt;
  if (real) return;
  real = sqlite3_vfs_find(nullptr);
  methods = sqlite3_io_methods{};
  methods.iVersion = 1;
  methods.xClose = xClose;
  methods.xRead = xRead;
  methods.xWrite = xWrite;
  methods.xTruncate = xTruncate;
  methods.xSync = xSync;
  methods.xFileSize = xFileSize;
  methods.xLock = xLock;
  methods.xUnlock = xUnlock;
  methods.xCheckReservedLock = xCheckReservedLock;
  methods.xFileControl = xFileControl;
  methods.xSectorSize = xSectorSize;
  methods.xDeviceCharacteristics = xDeviceCharacteristics;
  shim = *real;
  shim.pNext = nullptr;
  shim.zName = "vz_crash";
  shim.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
  shim.xOpen = xOpen;
  shim.xDelete = xDelete;
  sqlite3_vfs_register(&shim, 1);
}

inline void uninstall() {
  beforeLock = nullptr;
  if (!real) return;
  sqlite3_vfs_register(real, 1);
  sqlite3_vfs_unregister(&shim);
  real = nullptr;
}

// Runs body in a process of its own, killed before point n (0: never); its
// result is the exit status. Returns the points it passed, with the status
// of its end in `status`.
inline std::string runKilledAt(long n, const std::function<int()>& body, int& status) {
  int out[2];
  if (pipe(out) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    close(out[0]);
    left = n;
    trace.clear();
    int rc = body();
    if (write(out[1], trace.data(), trace.size()) < 0) rc = 98;
    _exit(rc);
  }
  close(out[1]);
  std::string got;
  char buf[512];
  for (ssize_t k; (k = read(out[0], buf, sizeof buf)) > 0;)
    got.append(buf, static_cast<std::size_t>(k));
  close(out[0]);
  waitpid(pid, &status, 0);
  return got;
}

}  // namespace crash
