// Transactions a crash left unfinished: the super-journal and journals of
// one moved with its folder pointed at where they are now, and every table
// file of a folder with a journal beside it rolled back.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "runtime/filesettings.h"
#include "runtime/sqliteconnection.h"
#include "runtime/sqlitefile.h"

namespace rt::detail {

namespace {

constexpr unsigned char kJournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
// SQLite's lock bytes: the pending byte, the reserved byte, the shared range.
constexpr off_t kLockBytes = 0x40000000;
constexpr off_t kLockLength = 512;

std::string readAll(const std::string& path) {
  std::string out;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return out;
  char buf[65536];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
    out.append(buf, static_cast<std::size_t>(n));
  ::close(fd);
  return out;
}

std::uint32_t be32(const std::string& s, std::size_t at) {
  return (std::uint32_t(static_cast<unsigned char>(s[at])) << 24) |
         (std::uint32_t(static_cast<unsigned char>(s[at + 1])) << 16) |
         (std::uint32_t(static_cast<unsigned char>(s[at + 2])) << 8) |
         std::uint32_t(static_cast<unsigned char>(s[at + 3]));
}

void putBe32(std::string& s, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
}

std::uint32_t nameSum(const std::string& name) {
  std::uint32_t sum = 0;
  for (char c : name) sum += static_cast<std::uint32_t>(static_cast<int>(c));
  return sum;
}

std::string readPart(int fd, off_t at, std::size_t n) {
  std::string out(n, '\0');
  std::size_t done = 0;
  while (done < n) {
    ssize_t k = ::pread(fd, out.data() + done, n - done, at + static_cast<off_t>(done));
    if (k <= 0) return {};
    done += static_cast<std::size_t>(k);
  }
  return out;
}

// The super-journal a rollback journal names at its end (SQLite's layout: a
// page number, the name, its length, its checksum, the journal magic);
// `end` gets that end's first 4 bytes and where it begins. Empty when the
// journal names none.
std::string superJournalOf(const std::string& journal, std::string& pageNumber, off_t& endAt) {
  int fd = ::open(journal.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string name;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_size >= 20) {
    const off_t size = st.st_size;
    const std::string tail = readPart(fd, size - 16, 16);
    if (tail.size() == 16 && std::memcmp(tail.data() + 8, kJournalMagic, 8) == 0) {
      const std::uint32_t len = be32(tail, 0);
      if (len > 0 && len <= 4096 && static_cast<off_t>(len) <= size - 20) {
        name = readPart(fd, size - 16 - len, len);
        if (name.size() != len || nameSum(name) != be32(tail, 4)) name.clear();
        endAt = size - 20 - static_cast<off_t>(len);
        pageNumber = readPart(fd, endAt, 4);
        if (pageNumber.size() != 4) name.clear();
      }
    }
  }
  ::close(fd);
  return name;
}

bool writeAt(int fd, const std::string& bytes, off_t at) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n =
        ::pwrite(fd, bytes.data() + done, bytes.size() - done, at + static_cast<off_t>(done));
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Holds SQLite's lock bytes of a table file while alive: no other program
// reads or writes it meanwhile. Open-file-description locks conflict with
// SQLite's own locks, this program's included.
class LockBytes {
 public:
  explicit LockBytes(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0) return;
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    l.l_start = kLockBytes;
    l.l_len = kLockLength;
    held_ = ::fcntl(fd_, F_OFD_SETLK, &l) == 0;
  }
  ~LockBytes() {
    // Closing the descriptor lets its own lock go, and no other.
    if (fd_ >= 0) ::close(fd_);
  }
  bool held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

}  // namespace

// SQLite's journal names the transaction's super-journal by the path it had
// when the commit began. After a folder was moved with a commit interrupted
// in it, that path is gone, and SQLite takes the journals for a committed
// transaction: it deletes them and leaves half of it. The super-journal and
// its journals found in the folder are pointed at where they are now, under
// every file's lock, so that opening the files rolls the transaction back
// whole (done here at once for every file of it).
static bool repointJournals(const std::string& path, const SqlFile* owner, FileStatus& status) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string journal = path + "-journal";
  struct stat st {};
  if (::stat(journal.c_str(), &st) != 0 || st.st_size == 0) return true;
  std::string pageNumber;
  off_t endAt = 0;
  const std::string super = superJournalOf(journal, pageNumber, endAt);
  if (super.empty() || fs::exists(super, ec)) return true;
  const fs::path folder = fs::path(path).parent_path();
  const fs::path here = folder / fs::path(super).filename();
  // No super-journal: the transaction committed; SQLite deletes the rest.
  if (here.string() == super || !fs::exists(here, ec)) return true;
  auto inconsistent = [&](FileStatus why) {
    status = FileStatus(FileError::Damaged, FileCause::Interrupted);
    status.because = std::make_shared<const FileStatus>(std::move(why));
    return false;
  };
  auto systemError = [] {
    FileStatus s(FileError::Failed, FileCause::System);
    s.number = errno;
    return s;
  };
  // The journals the super-journal names, by their names in this folder.
  std::vector<std::string> journals;
  const std::string list = readAll(here.string());
  for (std::size_t at = 0; at < list.size();) {
    std::size_t end = list.find('\0', at);
    if (end == std::string::npos) end = list.size();
    if (end > at)
      journals.push_back((folder / fs::path(list.substr(at, end - at)).filename()).string());
    at = end + 1;
  }
  const std::string suffix = "-journal";
  std::vector<std::unique_ptr<LockBytes>> locks;
  for (const std::string& j : journals) {
    if (j.size() <= suffix.size() ||
        j.compare(j.size() - suffix.size(), suffix.size(), suffix) != 0)
      return inconsistent(FileStatus(FileError::Failed, FileCause::UnknownJournal));
    const std::string file = j.substr(0, j.size() - suffix.size());
    if (!fs::exists(file, ec)) continue;
    // Another program at work on a file waits for it: tried again later.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(lockWait());
    for (;;) {
      auto lock = std::make_unique<LockBytes>(file);
      if (lock->held()) {
        locks.push_back(std::move(lock));
        break;
      }
      if (std::chrono::steady_clock::now() >= until) {
        if (owner) {
          status = lockedStatus(*owner);
        } else {
          status = FileStatus(FileError::Locked);
          status.table = fs::path(path).filename().string();
        }
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  // The super-journal first: an interruption here leaves journals that are
  // pointed again at the next start.
  std::string named;
  for (const std::string& j : journals) named += j + '\0';
  const int sfd = ::open(here.c_str(), O_WRONLY | O_CLOEXEC);
  if (sfd < 0 || !writeAt(sfd, named, 0) ||
      ::ftruncate(sfd, static_cast<off_t>(named.size())) != 0 || ::fsync(sfd) != 0) {
    if (sfd >= 0) ::close(sfd);
    return inconsistent(systemError());
  }
  ::close(sfd);
  for (const std::string& j : journals) {
    off_t at = 0;
    std::string trailer;  // the page number, kept
    if (superJournalOf(j, trailer, at) != super) continue;
    trailer += here.string();
    putBe32(trailer, static_cast<std::uint32_t>(here.string().size()));
    putBe32(trailer, nameSum(here.string()));
    trailer.append(reinterpret_cast<const char*>(kJournalMagic), 8);
    const int fd = ::open(j.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0 || !writeAt(fd, trailer, at) ||
        ::ftruncate(fd, at + static_cast<off_t>(trailer.size())) != 0 || ::fsync(fd) != 0) {
      if (fd >= 0) ::close(fd);
      return inconsistent(systemError());
    }
    ::close(fd);
  }
  locks.clear();
  // Each file's first reader rolls its part back.
  for (const std::string& j : journals) {
    const std::string file = j.substr(0, j.size() - suffix.size());
    if (!fs::exists(j, ec)) continue;
    int rc = SQLITE_OK;
    sqlite3* db = connect(file, SQLITE_OPEN_READWRITE, rc);
    if (db) rc = exec(db, "SELECT count(*) FROM sqlite_master");
    if (db) sqlite3_close_v2(db);
    if (rc != SQLITE_OK) return inconsistent(driverStatus(FileError::Failed, rc));
  }
  return true;
}

bool SqlFile::repointMovedJournals(FileStatus& status) const {
  return repointJournals(path_, this, status);
}

// Every table file of the folder with a journal beside it is read once:
// SQLite rolls back what a crash left half done (the moved journals pointed
// first at where they are now). A file another program is at work on is
// left to it.
int rollBackInterrupted(const std::string& folder) {
  namespace fs = std::filesystem;
  const std::string suffix = "-journal";
  std::error_code ec;
  std::vector<std::string> files;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= suffix.size() ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    const fs::path file = it->path().parent_path() / name.substr(0, name.size() - suffix.size());
    if (fs::is_regular_file(file, ec)) files.push_back(file.string());
  }
  std::sort(files.begin(), files.end());
  int done = 0;
  for (const std::string& file : files) {
    // Rolled back already with another file of its transaction.
    if (!fs::exists(file + suffix, ec)) continue;
    FileStatus ignored;
    if (!repointJournals(file, nullptr, ignored)) continue;
    int rc = SQLITE_OK;
    sqlite3* db = connect(file, SQLITE_OPEN_READWRITE, rc);
    if (db) rc = exec(db, "SELECT count(*) FROM sqlite_master");
    if (db) sqlite3_close_v2(db);
    if (rc == SQLITE_OK) ++done;
  }
  return done;
}

// A missing file is made whole under a name of its own and then linked in
// under its real name, which never replaces a file: a program ended half-way
// leaves no half-made table file, and of two programs making it at once the

}  // namespace rt::detail
