#pragma once
// Files named by outside input or kept under a fixed name in a folder others
// may write: reading only what is a regular file of a sane size, and writing
// a file whole under its name without following what was planted there.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// Picture files larger than this are not read.
inline constexpr std::size_t kMaxPictureBytes = std::size_t{64} << 20;

// The bytes of the regular file at `path` when it holds at most maxBytes;
// nullopt for anything else: missing, a folder, a pipe, a device, a socket,
// larger, and a link unless links are followed. What is not a regular file
// is never opened, and the file is opened without blocking, so that no name
// can hold the program.
std::optional<std::string> readRegularFile(const std::string& path, std::size_t maxBytes,
                                           bool followLinks = true);

// An output written to a new file beside its name and renamed over the name
// when whole: a link planted under the name is replaced, never followed,
// and a reader never sees half a file. A file never committed is removed.
// A folder under the name, or a regular file that may not be written, is
// refused as opening the name for writing would be.
class ReplacementFile {
 public:
  ReplacementFile() = default;
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Each returns 0 or the errno of the failed operation.
  int open(const std::string& path);
  int write(std::string_view bytes);
  int commit();
  // Removes the new file and leaves the name as it was.
  void discard();

  bool isOpen() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }

 private:
  int flush();

  int fd_ = -1;
  int error_ = 0;
  std::string path_;
  std::string temp_;
  std::string buffer_;
};

// `bytes` as the whole of the file `path`, by a ReplacementFile; 0 or errno.
int writeFileReplacing(const std::string& path, std::string_view bytes);

}  // namespace rt
