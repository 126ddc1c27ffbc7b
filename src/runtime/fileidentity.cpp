/*
 * Takes a snapshot of the file a path names and compares two snapshots, either for being the same
 * file or for being unchanged as well. A separate test reports a symbolic link found under the
 * name.
 */
#include "runtime/fileidentity.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace rt::detail {

bool stampOf(const std::string& path, FileStamp& out) {
  struct stat st {};
  // A link is followed here, so the stamp is its target's; on failure out keeps its old values.
  if (::stat(path.c_str(), &st) != 0) return false;
  out.dev = static_cast<std::uint64_t>(st.st_dev);
  out.ino = static_cast<std::uint64_t>(st.st_ino);
  out.mode = static_cast<unsigned>(st.st_mode);
  out.size = static_cast<long long>(st.st_size);
  out.ctimeSec = static_cast<long long>(st.st_ctim.tv_sec);
  out.ctimeNsec = static_cast<long long>(st.st_ctim.tv_nsec);
  return true;
}

bool sameFile(const FileStamp& a, const FileStamp& b) {
  return a.dev == b.dev && a.ino == b.ino && a.mode == b.mode;
}

bool refuseLink(const std::string& path, FileStatus& status) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
  std::error_code ec;
  status = FileStatus(FileError::Failed, FileCause::Link);
  status.name = std::filesystem::path(path).filename().string();
  // With ec given, a link that cannot be read leaves target empty instead of throwing.
  status.target = std::filesystem::read_symlink(path, ec).string();
  return true;
}

bool sameContents(const FileStamp& a, const FileStamp& b) {
  return sameFile(a, b) && a.size == b.size && a.ctimeSec == b.ctimeSec &&
         a.ctimeNsec == b.ctimeNsec;
}

}  // namespace rt::detail
