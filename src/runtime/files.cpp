#include "runtime/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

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

}  // namespace rt
