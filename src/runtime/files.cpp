/*
 * Reads a regular file whole up to a size limit, and writes one by filling a temporary file in the
 * same folder and renaming it over the name. The reader checks the file by name, again by
 * descriptor, and then counts the bytes that arrive. The writer expects open, write and commit in
 * that order; the first errno stays in error_ and is returned by later calls until the next open.
 */
#include "runtime/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>

namespace rt {

namespace {

bool regularOfSize(const struct stat& st, std::size_t maxBytes) {
  return S_ISREG(st.st_mode) && st.st_size >= 0 &&
         static_cast<std::uintmax_t>(st.st_size) <= maxBytes;
}

constexpr std::size_t kBufferBytes = 64 * 1024;

}  // namespace

std::optional<std::string> readRegularFile(const std::string& path, std::size_t maxBytes,
                                           bool followLinks) {
  struct stat st {};
  // A pipe or a device is turned away before it is opened.
  const int found = followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
  if (path.empty() || found != 0 || !regularOfSize(st, maxBytes)) return std::nullopt;
  // O_NONBLOCK keeps the open from hanging on a pipe put under the name after the first check.
  const int fd = ::open(
      path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW));
  if (fd < 0) return std::nullopt;
  // The name may have changed since: what was opened is checked again.
  if (::fstat(fd, &st) != 0 || !regularOfSize(st, maxBytes)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string bytes;
  bytes.resize(static_cast<std::size_t>(st.st_size));
  std::size_t have = 0;
  for (;;) {
    // One byte beyond the limit tells a file that grew past it.
    if (have == bytes.size()) {
      // With maxBytes 100 and a file of 100 bytes, the buffer grows to 101: a read of 0 then ends
      // with have at 100, while one more byte makes it 101 and the result nullopt.
      if (bytes.size() > maxBytes) break;
      bytes.resize(std::min(maxBytes + 1, bytes.size() + kBufferBytes));
    }
    const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (have > maxBytes) return std::nullopt;
  bytes.resize(have);
  return bytes;
}

ReplacementFile::~ReplacementFile() { discard(); }

int ReplacementFile::open(const std::string& path) {
  namespace fs = std::filesystem;
  discard();
  error_ = 0;
  path_ = path;
  if (path.empty()) return error_ = ENOENT;
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return error_ = EISDIR;
    // Renaming needs write access to the folder only, so without this test a read-only file would
    // be replaced.
    if (S_ISREG(st.st_mode) && ::access(path.c_str(), W_OK) != 0) return error_ = errno;
  }
  const fs::path name(path);
  fs::path folder = name.parent_path();
  // The new file must share the folder because rename cannot cross file systems.
  if (folder.empty()) folder = ".";
  // Hidden, and short enough for any name the folder can hold.
  std::string stem = "." + name.filename().string().substr(0, 200) + ".";
  // Shared by all objects of the process; a name already taken moves on to the next number.
  static unsigned made = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temp =
        (folder / (stem + std::to_string(::getpid()) + "-" + std::to_string(++made))).string();
    // Made here, never opened through a name someone else made.
    fd_ = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      temp_ = temp;
      return 0;
    }
    if (errno != EEXIST) return error_ = errno;
  }
  return error_ = EEXIST;
}

int ReplacementFile::flush() {
  std::size_t done = 0;
  while (!error_ && done < buffer_.size()) {
    const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0)
      error_ = errno ? errno : EIO;
    else
      done += static_cast<std::size_t>(n);
  }
  // Dropped even after a failure, since error_ already keeps commit from renaming.
  buffer_.clear();
  return error_;
}

int ReplacementFile::write(std::string_view bytes) {
  if (fd_ < 0) return error_ ? error_ : EBADF;
  if (error_) return error_;
  buffer_.append(bytes);
  // A result of 0 may mean the bytes are only buffered; their write error then shows in a later
  // write or in commit.
  return buffer_.size() >= kBufferBytes ? flush() : 0;
}

int ReplacementFile::commit() {
  if (fd_ < 0) return error_ ? error_ : EBADF;
  flush();
  if (::close(fd_) != 0 && !error_) error_ = errno ? errno : EIO;
  fd_ = -1;
  // A link under the name is replaced by the file, not written through.
  if (!error_ && ::rename(temp_.c_str(), path_.c_str()) != 0) error_ = errno ? errno : EIO;
  if (error_) ::unlink(temp_.c_str());
  // Emptied so that discard, run by the destructor, has nothing left to unlink.
  temp_.clear();
  return error_;
}

void ReplacementFile::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  buffer_.clear();
}

int writeFileReplacing(const std::string& path, std::string_view bytes) {
  ReplacementFile f;
  if (int e = f.open(path)) return e;
  if (int e = f.write(bytes)) return e;
  return f.commit();
}

}  // namespace rt
