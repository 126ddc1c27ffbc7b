// The locks that tell other programs this one holds its placeholders: a
// byte of each table file far beyond its end, numbered by the program.

#include <fcntl.h>
#include <unistd.h>

#include <map>
#include <random>

#include "runtime/fileidentity.h"
#include "runtime/sqlitefile.h"

namespace rt::detail {

// Drawn again in a process forked from this one.
std::int64_t stationNumber() {
  static pid_t owner = 0;
  static std::int64_t number = 0;
  if (owner != ::getpid()) {
    owner = ::getpid();
    std::random_device rd;
    number = 0;
    while (number == 0)
      number =
          static_cast<std::int64_t>(((std::uint64_t(rd()) << 32) | rd()) & 0x3FFFFFFFFFFFFFFFull);
  }
  return number;
}

namespace {

// A program's byte, far beyond the end of any table file.
off_t stationByte(std::int64_t station) {
  return (off_t(1) << 62) + static_cast<off_t>(station & 0xFFFFFFFF);
}

// The descriptors that hold this program's placeholder locks, one per file.
// Never closed while the program runs: closing a descriptor of a file lets
// go of every lock a process holds on it by the older kind of lock, which
// SQLite uses.
struct LiveFile {
  FileStamp stamp;
  pid_t pid = 0;  // a forked process opens its own
  int fd = -1;
  bool held = false;
};
std::map<std::string, LiveFile> g_live;

LiveFile* liveFile(const std::string& path) {
  FileStamp now;
  if (!stampOf(path, now)) return nullptr;
  LiveFile& f = g_live[path];
  if (f.fd >= 0 && sameFile(f.stamp, now) && f.pid == ::getpid()) return &f;
  f = LiveFile{};
  f.stamp = now;
  f.pid = ::getpid();
  f.fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  return f.fd >= 0 ? &f : nullptr;
}

}  // namespace

bool SqlFile::holdPlaceholders() {
  LiveFile* f = liveFile(path_);
  if (!f) return false;
  if (f->held) return true;
  struct flock l {};
  l.l_type = F_WRLCK;
  l.l_whence = SEEK_SET;
  l.l_start = stationByte(stationNumber());
  l.l_len = 1;
  f->held = ::fcntl(f->fd, F_OFD_SETLK, &l) == 0;
  return f->held;
}

bool SqlFile::stationAlive(std::int64_t station) {
  if (station == stationNumber()) return true;
  LiveFile* f = liveFile(path_);
  if (!f) return true;  // not known: left alone
  struct flock l {};
  l.l_type = F_WRLCK;
  l.l_whence = SEEK_SET;
  l.l_start = stationByte(station);
  l.l_len = 1;
  if (::fcntl(f->fd, F_OFD_GETLK, &l) != 0) return true;
  return l.l_type != F_UNLCK;
}

}  // namespace rt::detail
