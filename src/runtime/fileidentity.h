#pragma once
// Which file a path names: its device, inode and mode (the same file), and
// its size and status change time (the same contents since). The idle
// connections, the placeholder locks and the check of pages tell by it
// whether another program put another file under a table's name. Part of
// the table-file driver; not for use outside src/runtime.

#include <cstdint>
#include <string>

#include "runtime/filestatus.h"

namespace rt::detail {

// The inode, mode, size and status change time of a file.
struct FileStamp {
  std::uint64_t dev = 0, ino = 0;
  unsigned mode = 0;
  long long size = 0, ctimeSec = 0, ctimeNsec = 0;
};

// The file a path names now; false when there is none.
bool stampOf(const std::string& path, FileStamp& out);
bool sameFile(const FileStamp& a, const FileStamp& b);
// The same file, untouched between the two stamps.
bool sameContents(const FileStamp& a, const FileStamp& b);

// A table file is the folder's own: a link under its name (to a file of
// another folder, or to anything) is refused, naming it and where it points.
bool refuseLink(const std::string& path, FileStatus& status);

}  // namespace rt::detail
